// The rights of an SDDL text as the rights dialog edits them: one row per
// entry of the access list (an account, allowed or denied), with a box per
// offered right. Only the offered rights change; the owner, the group, the
// list's flags, the other entries' texts and the other rights of an entry
// are written back as they were read.
//
//   TDroitsSddlEditables droits({{plateforme::kDroitGenericExecute, u"Écouter"_qs}});
//   droits.Lire(u"D:(A;;GX;;;BU)"_qs);         // false for a text the system cannot read
//   droits.Accorder(0, 0, false);
//   droits.AjouterCompte(u"BA"_qs);            // allowed, nothing granted yet
//   droits.Ecrire();                           // entries left without rights are dropped
//
// Plain data; one thread at a time.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

// A right that the dialog offers: its generic access bit and its name.
struct TypeDroitEditableSddl {
  uint32_t Masque = 0;
  QString Nom;
};

class TDroitsSddlEditables {
 public:
  struct TypeEntree {
    // The account as the text names it ("BU", "S-1-5-21-...").
    QString Compte;
    // Its readable name ("BUILTIN\Utilisateurs"), the text itself when unknown.
    QString NomCompte;
    bool Refus = false;
    // The entry's inheritance flags, as written.
    QString Drapeaux;
    // The entry's rights, one token each ("GX", "GW", "0x1F01FF").
    std::vector<QString> Droits;
  };

  explicit TDroitsSddlEditables(std::vector<TypeDroitEditableSddl> offerts);

  // Reads the text; false, and nothing changed, when it is not a valid
  // security descriptor of the subset understood or has no access list.
  bool Lire(const QString& sddl);
  QString Ecrire() const;

  const std::vector<TypeDroitEditableSddl>& Offerts() const { return FOfferts; }
  const std::vector<TypeEntree>& Entrees() const { return FEntrees; }

  // Whether the entry holds the offered right (by its index among the offered).
  bool Accorde(size_t entree, size_t droit) const;
  void Accorder(size_t entree, size_t droit, bool accorde);
  void DefinirRefus(size_t entree, bool refus);
  // Adds an allowing entry for an account (an SDDL alias or a SID text);
  // false for a text that names no account.
  bool AjouterCompte(const QString& compte);
  void SupprimerEntree(size_t entree);

 private:
  std::vector<TypeDroitEditableSddl> FOfferts;
  // What stands before the entries ("O:..G:..D:AI") and after them.
  QString FEntete;
  std::vector<TypeEntree> FEntrees;
};

}  // namespace orvane
