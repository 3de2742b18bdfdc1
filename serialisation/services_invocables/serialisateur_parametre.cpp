/*
 * Supplies the default behaviour that the parameter serialisers inherit, and declares the
 * meta-information of the concrete kinds. A container made by a kind's CreerConteneur ends in
 * LibererConteneur, which calls back the kind's own FinaliserValeur before freeing it. The layout
 * answers given here suit an unmanaged value in a single non-floating register; a kind that
 * differs overrides them.
 */
#include "serialisation/services_invocables/serialisateur_parametre.h"

#include "serialisation/metadata/formateur.h"
#include "serialisation/services_invocables/elements_trace.h"
#include "serialisation/services_invocables/serialisateur_record.h"
#include "serialisation/services_invocables/serialisateur_tick_count.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"
#include "serialisation/services_invocables/serialisateurs_tableaux.h"

namespace orvane {

TSerialisateurParametre::TSerialisateurParametre(bool /*liberationAuto*/) : TObjetSerialisable(true) {}

void TSerialisateurParametre::LibererConteneur(TConteneurParametre* conteneur, bool liberer) {
  if (!conteneur) return;
  // The container is freed on both paths: an exception from FinaliserValeur still reaches the
  // caller, but the container is gone by then and must not be used or released again.
  try {
    FinaliserValeur(conteneur->AdresseValeur(), liberer);
  } catch (...) {
    delete conteneur;
    throw;
  }
  delete conteneur;
}

int32_t TSerialisateurParametre::Alignement() { return 8; }

bool TSerialisateurParametre::EstGere() { return false; }

bool TSerialisateurParametre::EstFlottant() { return false; }

int32_t TSerialisateurParametre::NombreRegistres() { return 1; }

void TSerialisateurParametre::OperationReservee() {}

// Compares layout alone, through virtual calls, so two different kinds of the same size and
// alignment are compatible; null is not.
bool TSerialisateurParametre::EstCompatible(ISerialisateurParametre* serialisateur) {
  return serialisateur && serialisateur->Taille() == Taille() && serialisateur->Alignement() == Alignement();
}

void TSerialisateurParametre::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  EcrireElementChaine(formateur, "Classe", ClassName());
}

bool TSerialisateurParametre::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISerialisateurParametre, IFSPourTrace>(this, iid, objet) ||
         TObjetSerialisable::GetInterface(iid, objet);
}

// A concrete kind added to this layer needs its line here, or descriptions holding it cannot be
// read back by class name.
void DeclarerMetaInfosSerialisateursParametres() {
  TSerialisateurParametreFlottant::DeclarerMetaInfoClasse();
  TSerialisateurParametreInterface::DeclarerMetaInfoClasse();
  TSerialisateurParametreObject::DeclarerMetaInfoClasse();
  TSerialisateurParametreRaw::DeclarerMetaInfoClasse();
  TSerialisateurParametreRecord::DeclarerMetaInfoClasse();
  TSerialisateurParametreString::DeclarerMetaInfoClasse();
  TSerialisateurParametreTableauDynamique::DeclarerMetaInfoClasse();
  TSerialisateurParametreTableauOuvert::DeclarerMetaInfoClasse();
  TSerialisateurParametreTableauTailleFixe::DeclarerMetaInfoClasse();
  TSerialisateurParametreTickCountRel::DeclarerMetaInfoClasse();
}

}  // namespace orvane
