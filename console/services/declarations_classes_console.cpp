/*
 * Keeps one ordered, modifiable table that pairs class names with plain function pointers, and
 * walks it to make the declarations. Some rows start with their routine and others start null, to
 * be filled by name. Filling has to come before the walk: a routine set afterwards runs only at
 * the next walk.
 */
#include "console/services/declarations_classes_console.h"

#include "communication/services/exception_deconnexion_client.h"
#include "contrats/exceptions_authentification.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/chiffreur_aes_serialisable.h"
#include "sessions/donnees_annexes_session.h"

#include <cstring>

namespace orvane {

namespace {

// Gives the static method a plain void() address that a row can store.
void DeclarerChiffreurAESSerialisable() { TChiffreurAESSerialisable::DeclarerMetaInfoClasse(); }

// The table is built at the first call and then shared by the readers and the setter, so a routine
// set through one is seen by the other. The lambdas capture nothing, which lets them convert to
// function pointers.
std::vector<TypeDeclarationClasseConsole>& Declarations() {
  static std::vector<TypeDeclarationClasseConsole> declarations = {
      // The authentication service's exceptions, declared with their unit
      // before the console's own list.
      {"ESAEchecAuthentification", [] { ESAEchecAuthentification::DeclarerMetaInfoClasse(); }},
      {"ESANonAutorise", [] { ESANonAutorise::DeclarerMetaInfoClasse(); }},
      {"TGestionDonneesAnnexesComposee", [] { TGestionDonneesAnnexesComposee::DeclarerMetaInfoClasse(); }},
      {"TGestionDonneesAnnexesPreferencesLinguistiques",
       [] { TGestionDonneesAnnexesPreferencesLinguistiques::DeclarerMetaInfoClasse(); }},
      {"TGestionDonneesAnnexesJetonsLogin", [] { TGestionDonneesAnnexesJetonsLogin::DeclarerMetaInfoClasse(); }},
      {"TResultatEnvoiMailServeur", nullptr},
      {"TResultatEnvoiCourrier", nullptr},
      {"TParametresDelegationWsFed", nullptr},
      {"TParametresDelegationSaml", nullptr},
      {"TParametresDelegationEduConnect", nullptr},
      {"TParametresDelegationCas", nullptr},
      {"EExceptionDeconnexionClient", &DeclarerMetaInfosDeconnexionClient},
      {"TDelegationCASAS", nullptr},
      {"TParametresASDelegationCAS", nullptr},
      {"TDelegationEduConnectAS", nullptr},
      {"TParametresASDelegationEduConnect", nullptr},
      {"TDelegationWsFedAS", nullptr},
      {"TParametresASDelegationWsFed", nullptr},
      {"TDelegationSamlAS", nullptr},
      {"TParametresASDelegationSaml", nullptr},
      {"TChiffreurAESSerialisable", &DeclarerChiffreurAESSerialisable},
  };
  return declarations;
}

}  // namespace

const std::vector<TypeDeclarationClasseConsole>& DeclarationsClassesConsole() { return Declarations(); }

// Replaces the routine in place, so the row keeps its rank in the declaration order. A null
// routine makes the row skipped again.
void DefinirDeclarationClasseConsole(const char* classe, void (*declarer)()) {
  for (TypeDeclarationClasseConsole& d : Declarations()) {
    // Compares the text exactly, case included, and not the pointers; classe must therefore be a
    // non-null, terminated string.
    if (std::strcmp(d.Classe, classe) != 0) continue;
    d.Declarer = declarer;
    return;
  }
  // Reached only when no row matched: the table never grows here.
  throw Exception(SClasseConsoleInconnue, {QString::fromLatin1(classe)});
}

void DeclarerClassesConsole() {
  for (const TypeDeclarationClasseConsole& d : DeclarationsClassesConsole()) {
    if (d.Declarer) d.Declarer();
  }
}

}  // namespace orvane
