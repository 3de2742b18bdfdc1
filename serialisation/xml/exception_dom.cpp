/*
 * Turns the last failure recorded by the DOM layer into a C++ exception with a translated message.
 * The error code selects both the text and the exception class: parsing failures and forbidden
 * entities raise EDOMParseError, the other codes EDOMException.
 */
#include "serialisation/xml/exception_dom.h"

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SDomNomIncorrect, "Nom XML incorrect : \"%s\"");
OV_TEXTE_RESSOURCE(SDomEspaceDeNomsIncorrect, "Espace de noms incorrect : \"%s\"");
OV_TEXTE_RESSOURCE(SDomAutreDocument, "Le nœud \"%s\" appartient à un autre document");
OV_TEXTE_RESSOURCE(SDomHierarchieIncorrecte, "Le nœud \"%s\" ne peut pas être placé à cet endroit du document");
OV_TEXTE_RESSOURCE(SDomNoeudIntrouvable, "Le nœud \"%s\" n'est pas un enfant de ce nœud");
OV_TEXTE_RESSOURCE(SDomOperationIncorrecte, "Opération impossible sur ce nœud XML (%s)");
OV_TEXTE_RESSOURCE(SDomXPathIncorrect, "Expression XPath incorrecte : %s");
// The placeholders are filled by position, so a translation must keep line, column and detail in
// this order.
OV_TEXTE_RESSOURCE(SDomAnalyseIncorrecte, "Document XML incorrect (ligne %d, colonne %d) : %s");
OV_TEXTE_RESSOURCE(SDomEntiteInterdite, "Les déclarations d'entités ne sont pas acceptées dans un document XML");
OV_TEXTE_RESSOURCE(SDomLectureFichier, "Impossible de lire le document XML %s");

}  // namespace

// Reads shared per-thread state, so it has to run before another DOM call on the same thread
// records a different failure.
void LeverErreurDom() {
  const TErreurDom& e = DerniereErreurDom();
  switch (e.code) {
    case TCodeErreurDom::NomIncorrect: throw EDOMException(SDomNomIncorrect, {e.detail});
    case TCodeErreurDom::EspaceDeNomsIncorrect: throw EDOMException(SDomEspaceDeNomsIncorrect, {e.detail});
    case TCodeErreurDom::AutreDocument: throw EDOMException(SDomAutreDocument, {e.detail});
    case TCodeErreurDom::HierarchieIncorrecte: throw EDOMException(SDomHierarchieIncorrecte, {e.detail});
    case TCodeErreurDom::NoeudIntrouvable: throw EDOMException(SDomNoeudIntrouvable, {e.detail});
    case TCodeErreurDom::XPathIncorrect: throw EDOMException(SDomXPathIncorrect, {e.detail});
    case TCodeErreurDom::AnalyseIncorrecte: throw EDOMParseError(SDomAnalyseIncorrecte, {e.ligne, e.colonne, e.detail});
    case TCodeErreurDom::EntiteInterdite: throw EDOMParseError(SDomEntiteInterdite);
    case TCodeErreurDom::LectureFichier: throw EDOMException(SDomLectureFichier, {e.detail});
    // Both codes leave the switch for the general message below. That final throw also covers a
    // value outside the enumeration, as a [[noreturn]] function must not return.
    case TCodeErreurDom::OperationIncorrecte:
    case TCodeErreurDom::Aucune: break;
  }
  throw EDOMException(SDomOperationIncorrecte, {e.detail});
}

}  // namespace orvane
