// The mail profiles of a data server as the administrator edits them before
// sending the changes: an article table of profiles, each with its
// modification status, in the unique order of their names, and the
// identifiers of the deleted profiles that the server knows.
//
//   auto* table = Creer<TAffichageProfilMessagerie>();
//   table->Charger(service->RecupererListe());
//   const Cardinal n = table->CreerProfil(u"Lycée"_qs);   // 0: name taken
//   const QStringList echecs = table->EnvoyerModifications(*service);
//   table->Free();
//
// Main thread only.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/textes_ressources.h"
#include "tables/xi.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SEchecsProfilsMessagerie, "%d échec(s)");

enum TypeStatutModificationProfil : uint8_t { SMP_NonModifie = 0, SMP_Cree = 1, SMP_Modifie = 2 };

struct TypeAffProfilMessagerie {
  TypeProfilMessagerie Profil{};
  TypeStatutModificationProfil Statut{};
};

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeStatutModificationProfil, "TypeStatutModificationProfil", "SMP_NonModifie",
                       "SMP_Cree", "SMP_Modifie")
OV_DECRIRE_ENREGISTREMENT(orvane::TypeAffProfilMessagerie, "TypeAffProfilMessagerie",
                          OV_CHAMP(orvane::TypeAffProfilMessagerie, Profil),
                          OV_CHAMP(orvane::TypeAffProfilMessagerie, Statut))

namespace orvane {

class TAffichageProfilMessagerie : public TXi<TypeAffProfilMessagerie> {
 public:
  TAffichageProfilMessagerie();

  // The profiles in the order of their names, a name only once.
  TIndexComparaison<TypeAffProfilMessagerie>* OrdreNom() const { return FOrdreNom; }

  // Replaces the profiles, all unchanged, and forgets the deletions.
  void Charger(const TArrayProfilMessagerie& profils);
  // A new profile of that name with the default settings (enciphered
  // values initialised); its number, 0 when the name is taken.
  Cardinal CreerProfil(const QString& nom);
  // False when the name is taken; the profile is then unchanged.
  bool Renommer(Cardinal numero, const QString& nom);
  // The settings replace the profile's when they differ; false when equal.
  bool EnregistrerConfig(Cardinal numero, const TypeConfigSmtp& config);
  // Removes the profile; its identifier is kept for the server unless the
  // profile was created here.
  void SupprimerProfil(Cardinal numero);
  const QStringList& Suppressions() const { return FSuppressions; }

  // Deletions in their order (the first failure ends them), then additions
  // and changes in the order of article numbers (each failure counted).
  // The texts of the failures.
  QStringList EnvoyerModifications(IServiceProfilsMessagerie& service) const;

 private:
  TIndexComparaison<TypeAffProfilMessagerie>* FOrdreNom;
  QStringList FSuppressions;
};

// "%d échec(s)" followed, for each failure, by a line break and its text.
QString ResumeEchecsProfils(const QStringList& echecs);

}  // namespace orvane
