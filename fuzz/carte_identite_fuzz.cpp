// The identity cards of backups and archives come from the data server: any
// text is read as a card. A read either fills the card or raises an
// orvane::Exception; a card read, written and read again gives the same
// fields, and its row of the restore listing has a text in every count column.
#include "foundation/base/exceptions.h"
#include "timetable/carte_identite.h"
#include "timetable/infos_affichage_restauration_base.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const QString texte =
      QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille)));
  TypeAffichageRestaurationBase ligne;
  ligne.StrCarteIdentite = texte;
  RemplirCompteursCarteIdentite(ligne);
  Verifier(!ligne.StrNbCours.isEmpty() && !ligne.StrNbNotes.isEmpty());

  // An empty text reads nothing: there is no card to write again.
  if (texte.isEmpty()) return 0;
  const IPtr<TCarteIdentiteKel> carte(Creer<TCarteIdentiteKel>(true, true));
  try {
    carte->LireDepuisTexteXml(texte);
  } catch (const Exception&) {
    return 0;
  }
  // Dates outside the written form's years cannot come back whole.
  const TDateTime premier = EncodeDate(1, 1, 1);
  const TDateTime dernier = EncodeDate(9999, 12, 31);
  for (const TDateTime d : {carte->DateConstruction(), carte->DateEcriture()})
    if (d < premier || d > dernier) return 0;
  const IPtr<TCarteIdentiteKel> relue(Creer<TCarteIdentiteKel>(true, true));
  relue->LireDepuisTexteXml(carte->EnTexteXml());
  Verifier(relue->DateConstruction() == carte->DateConstruction());
  Verifier(relue->DateEcriture() == carte->DateEcriture());
  Verifier(relue->ReferenceClient() == carte->ReferenceClient());
  Verifier(relue->NomBaseOriginal() == carte->NomBaseOriginal());
  for (int32_t i = 0; i < kNombreComptesCarteIdentite; ++i) {
    const auto compte = static_cast<TypeCompteCarteIdentite>(i);
    Verifier(relue->Compte(compte) == carte->Compte(compte));
  }
  return 0;
}
