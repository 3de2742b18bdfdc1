#include "ui/forms/dialogues/monsieur_fiche_console.h"

#include "application/identite/information_application_programme.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/dialogues/traduction_editeur.h"

#include <memory>

namespace orvane {

QString LienDocumentationSecurite(IInformationApplication* identite, const QString& langue, const QString& drapeau) {
  return UrlRedirectionPage(identite, u"comment-renforcer-securite"_qs, langue, drapeau) + u"&type=LienDocProduit"_qs;
}

TMonsieurFiche::TMonsieurFiche() : TObjetInterfacable(true) {}

bool TMonsieurFiche::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMonsieurFiche>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TMonsieurFiche::AfficherFiche(const QString& nom) {
  if (nom.isEmpty()) return 0;
  TOvTraductionEditeur panneau(ProprietairePourDialogue());
  panneau.hide();
  try {
    panneau.ChargerRessource(nom);
    // The box is freed here once answered, before the panel it shows.
    const std::unique_ptr<TOvCustomBoiteDeDialogue> boite(panneau.Dialogue());
    if (!boite) return 0;
    boite->Afficher(true);
    return boite->ResultatModalBouton();
  } catch (...) {
    return 0;
  }
}

QString TMonsieurFiche::TitreFiche(const QString& nom) {
  const QString texte = LireRessourceTraduction(nom);
  if (texte.isEmpty()) return QString();
  return LireDescriptionTraduction(texte).Titre;
}

}  // namespace orvane
