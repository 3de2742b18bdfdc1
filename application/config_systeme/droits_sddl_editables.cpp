/*
 * Splits an SDDL text into editable rows and joins them back into SDDL. Lire first has the system
 * parse the text, then cuts it by hand into a header and entries whose rights are lists of tokens.
 * Accorder changes those tokens and Ecrire puts header and rows together again. Accounts are
 * checked by placing them in a one-entry probe text for the same system parser.
 */
#include "application/config_systeme/droits_sddl_editables.h"

#include "platform/systeme/comptes_sid.h"
#include "platform/systeme/descripteur_securite.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace orvane {

namespace {

// The entries of a text, or nothing when the system cannot read it.
bool EntreesValides(const QString& sddl, std::vector<plateforme::TypeEntreeAcces>& entrees) {
  void* descripteur = nullptr;
  uint32_t taille = 0;
  if (!plateforme::SddlEnDescripteur(sddl, 1, descripteur, taille)) return false;
  bool presente = false;
  const void* dacl = nullptr;
  // dacl is obtained from the descriptor, so the entries are read before the release below. A null
  // list counts as read and leaves entrees as it was.
  const bool lu = plateforme::LireDaclDescripteur(descripteur, presente, dacl) &&
                  (dacl == nullptr || plateforme::LireEntreesAcl(dacl, entrees));
  plateforme::LibererDescripteur(descripteur);
  return lu;
}

// The SID that an account text stands for; empty when none.
QString SidDeCompte(const QString& compte) {
  // The account is pasted into the probe entry below, so SDDL's own separators are refused:
  // "BA)(A;;GA;;;WD" would otherwise form two entries.
  if (compte.isEmpty() || compte.contains(u')') || compte.contains(u';') || compte.contains(u'(')) return QString();
  std::vector<plateforme::TypeEntreeAcces> entrees;
  if (!EntreesValides(u"D:(A;;GX;;;"_qs + compte + u')', entrees) || entrees.size() != 1) return QString();
  return entrees.front().sid;
}

QString NomDeCompte(const QString& compte) {
  const QString sid = SidDeCompte(compte);
  QString domaine;
  QString nom;
  if (sid.isEmpty() || !plateforme::NomCompteSid(sid, domaine, nom)) return compte;
  return domaine.isEmpty() ? nom : domaine + u'\\' + nom;
}

QString Jeton(uint32_t masque) {
  switch (masque) {
    case plateforme::kDroitGenericAll: return u"GA"_qs;
    case plateforme::kDroitGenericRead: return u"GR"_qs;
    case plateforme::kDroitGenericWrite: return u"GW"_qs;
    case plateforme::kDroitGenericExecute: return u"GX"_qs;
    default: return u"0x"_qs + QString::number(masque, 16).toUpper();
  }
}

bool EstNumerique(const QString& jeton) { return !jeton.isEmpty() && jeton[0].isDigit(); }

// The tokens of a rights field: a number whole, else two letters each.
std::vector<QString> Jetons(const QString& droits) {
  std::vector<QString> jetons;
  if (EstNumerique(droits)) {
    jetons.push_back(droits);
    return jetons;
  }
  for (qsizetype i = 0; i < droits.size(); i += 2) jetons.push_back(droits.mid(i, 2));
  return jetons;
}

// The value of a rights field written as a number; none when it is not one.
std::optional<uint32_t> ValeurNumerique(const std::vector<QString>& jetons) {
  if (jetons.size() != 1 || !EstNumerique(jetons.front())) return std::nullopt;
  // Base 0 follows the prefix: "0x10" gives 16, "10" gives 10.
  return jetons.front().toUInt(nullptr, 0);
}

}  // namespace

TDroitsSddlEditables::TDroitsSddlEditables(std::vector<TypeDroitEditableSddl> offerts) : FOfferts(std::move(offerts)) {}

bool TDroitsSddlEditables::Lire(const QString& sddl) {
  std::vector<plateforme::TypeEntreeAcces> valides;
  if (!EntreesValides(sddl, valides)) return false;
  const qsizetype dacl = sddl.indexOf(u"D:"_qs);
  if (dacl < 0) return false;
  qsizetype position = sddl.indexOf(u'(', dacl);
  // A text without entries, such as "D:AI", becomes the header whole; the loop is skipped and Lire
  // succeeds with no rows.
  if (position < 0) position = sddl.size();
  QString entete = sddl.left(position);
  std::vector<TypeEntree> entrees;
  while (position < sddl.size() && sddl[position] == u'(') {
    const qsizetype fin = sddl.indexOf(u')', position);
    if (fin < 0) return false;
    // "A;;GX;;;BU" gives six fields, empty ones included, so the rights sit at index 2 and the
    // account at 5.
    const QStringList champs = sddl.mid(position + 1, fin - position - 1).split(u';');
    if (champs.size() != 6) return false;
    TypeEntree e;
    e.Refus = champs[0] == u"D";
    e.Drapeaux = champs[1];
    e.Droits = Jetons(champs[2]);
    e.Compte = champs[5];
    e.NomCompte = NomDeCompte(e.Compte);
    entrees.push_back(std::move(e));
    position = fin + 1;
  }
  // What the access list is followed by cannot be kept apart from it.
  if (position != sddl.size()) return false;
  // Members change only once the whole text has been split, so a false above leaves the earlier
  // rows in place.
  FEntete = std::move(entete);
  FEntrees = std::move(entrees);
  return true;
}

QString TDroitsSddlEditables::Ecrire() const {
  QString texte = FEntete;
  for (const TypeEntree& e : FEntrees) {
    // A row without rights is skipped here but stays in FEntrees, so it is written again once a
    // right is granted.
    if (e.Droits.empty()) continue;
    QString droits;
    for (const QString& j : e.Droits) droits += j;
    texte += u'(' + QChar(e.Refus ? u'D' : u'A') + u';' + e.Drapeaux + u';' + droits + u";;;"_qs + e.Compte + u')';
  }
  return texte;
}

bool TDroitsSddlEditables::Accorde(size_t entree, size_t droit) const {
  if (entree >= FEntrees.size() || droit >= FOfferts.size()) return false;
  const std::vector<QString>& jetons = FEntrees[entree].Droits;
  const uint32_t masque = FOfferts[droit].Masque;
  // Every bit of the mask must be set: rights 0x5 hold mask 0x4 but not 0x6. Letters are compared
  // as whole tokens, so "GA" does not count as "GX".
  if (const std::optional<uint32_t> valeur = ValeurNumerique(jetons)) return (*valeur & masque) == masque;
  return std::find(jetons.begin(), jetons.end(), Jeton(masque)) != jetons.end();
}

void TDroitsSddlEditables::Accorder(size_t entree, size_t droit, bool accorde) {
  if (entree >= FEntrees.size() || droit >= FOfferts.size()) return;
  std::vector<QString>& jetons = FEntrees[entree].Droits;
  // Rights written as a number stay a number, which letters cannot follow.
  if (const std::optional<uint32_t> numerique = ValeurNumerique(jetons)) {
    const uint32_t masque = FOfferts[droit].Masque;
    // Revoking 0x4 from 0x5 leaves "0x1". When no bit remains the list is left empty, and a later
    // grant then takes the letters path below.
    const uint32_t valeur = accorde ? *numerique | masque : *numerique & ~masque;
    jetons.clear();
    if (valeur != 0) jetons.push_back(u"0x"_qs + QString::number(valeur, 16).toUpper());
    return;
  }
  // The state of each offered right is captured before jetons is cleared, because Accorde reads
  // that same list.
  std::vector<bool> offerts(FOfferts.size());
  for (size_t i = 0; i < FOfferts.size(); ++i) offerts[i] = i == droit ? accorde : Accorde(entree, i);
  // The offered rights first, in the order offered, then the others as they were.
  std::vector<QString> autres;
  for (const QString& j : jetons) {
    bool estOffert = false;
    for (const TypeDroitEditableSddl& o : FOfferts) estOffert = estOffert || Jeton(o.Masque) == j;
    if (!estOffert) autres.push_back(j);
  }
  // With GR and GX offered, revoking GX from "GXRCGR" leaves RC in autres and rebuilds the field
  // as "GRRC".
  jetons.clear();
  for (size_t i = 0; i < FOfferts.size(); ++i)
    if (offerts[i]) jetons.push_back(Jeton(FOfferts[i].Masque));
  jetons.insert(jetons.end(), autres.begin(), autres.end());
}

void TDroitsSddlEditables::DefinirRefus(size_t entree, bool refus) {
  if (entree < FEntrees.size()) FEntrees[entree].Refus = refus;
}

// The new row goes last with the trimmed text as its account; an account already listed gets a
// second row, not a merge.
bool TDroitsSddlEditables::AjouterCompte(const QString& compte) {
  const QString texte = compte.trimmed();
  if (SidDeCompte(texte).isEmpty()) return false;
  TypeEntree e;
  e.Compte = texte;
  e.NomCompte = NomDeCompte(texte);
  FEntrees.push_back(std::move(e));
  return true;
}

// Later rows move down by one, so indexes held for them must be renewed.
void TDroitsSddlEditables::SupprimerEntree(size_t entree) {
  if (entree < FEntrees.size()) FEntrees.erase(FEntrees.begin() + static_cast<std::ptrdiff_t>(entree));
}

}  // namespace orvane
