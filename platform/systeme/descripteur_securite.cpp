/*
 * Turns SDDL text into a binary self-relative descriptor, and reads descriptors of either form
 * back into SIDs and access entries. SddlEnDescripteur runs Analyseur over the text, which gathers
 * owner, group, control flags and finished entries, and lays them out behind a fixed header once
 * the whole text is accepted. Reading goes the other way: Partie finds a part by offset or by
 * pointer, then SidTexte and LireEntreesAcl decode it. The blocks handed out come from malloc or
 * calloc, so that one release function serves both forms.
 */
#include "platform/systeme/descripteur_securite.h"

#include <QByteArray>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace orvane::plateforme {

namespace {

// Revision, reserved byte and 16-bit control flags, then four 32-bit offsets: owner at 4, group at
// 8, system list at 12, access list at 16. That makes 1 + 1 + 2 + 4 * 4 = 20.
constexpr size_t kTailleEnTeteRelatif = 20;
// Revision, reserved byte, total size at 2, number of entries at 4, then two reserved bytes.
constexpr size_t kTailleEnTeteAcl = 8;

struct Alias {
  const char16_t* code;
  const char16_t* sid;
};
constexpr Alias kAliasSid[] = {
    {u"WD", u"S-1-1-0"},      {u"AN", u"S-1-5-7"},      {u"AU", u"S-1-5-11"}, {u"BA", u"S-1-5-32-544"},
    {u"BG", u"S-1-5-32-546"}, {u"BU", u"S-1-5-32-545"}, {u"CO", u"S-1-3-0"},  {u"CG", u"S-1-3-1"},
    {u"IU", u"S-1-5-4"},      {u"LS", u"S-1-5-19"},     {u"NS", u"S-1-5-20"}, {u"NU", u"S-1-5-2"},
    {u"OW", u"S-1-3-4"},      {u"PU", u"S-1-5-32-547"}, {u"SY", u"S-1-5-18"},
};

struct CodeDroit {
  const char16_t* code;
  uint32_t masque;
};
// "WD" stands here for a right, while in kAliasSid the same letters stand for a SID: the field of
// the entry decides which table is searched.
constexpr CodeDroit kCodesDroits[] = {
    {u"GA", 0x10000000}, {u"GX", 0x20000000}, {u"GW", 0x40000000}, {u"GR", 0x80000000}, {u"RC", 0x00020000},
    {u"SD", 0x00010000}, {u"WD", 0x00040000}, {u"WO", 0x00080000}, {u"RP", 0x00000010}, {u"WP", 0x00000020},
    {u"CC", 0x00000001}, {u"DC", 0x00000002}, {u"LC", 0x00000004}, {u"SW", 0x00000008}, {u"LO", 0x00000080},
    {u"DT", 0x00000040}, {u"CR", 0x00000100}, {u"FA", 0x001F01FF}, {u"FR", 0x00120089}, {u"FW", 0x00120116},
    {u"FX", 0x001200A0}, {u"KA", 0x000F003F}, {u"KR", 0x00020019}, {u"KW", 0x00020006}, {u"KX", 0x00020019},
};

struct CodeDrapeau {
  const char16_t* code;
  uint8_t drapeau;
};
constexpr CodeDrapeau kCodesDrapeaux[] = {
    {u"OI", 0x01}, {u"CI", 0x02}, {u"NP", 0x04}, {u"IO", 0x08}, {u"ID", 0x10},
};

bool Invalide() {
  errno = EINVAL;
  return false;
}

void AjouterU16(QByteArray& o, uint16_t v) {
  o.append(static_cast<char>(v & 0xFF));
  o.append(static_cast<char>(v >> 8));
}
void AjouterU32(QByteArray& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Overwrites bytes that are already there, so the array must reach at least pos + 2; the Ajouter
// functions lengthen it instead.
void EcrireU16(QByteArray& o, qsizetype pos, uint16_t v) {
  o[pos] = static_cast<char>(v & 0xFF);
  o[pos + 1] = static_cast<char>(v >> 8);
}
void EcrireU32(QByteArray& o, qsizetype pos, uint32_t v) {
  for (int i = 0; i < 4; ++i) o[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
uint16_t LireU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift: as an int, a top byte of 0x80 or more would
// run into the sign bit.
uint32_t LireU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// The binary SID of its text form "S-1-<authority>-<sub>...".
std::optional<QByteArray> SidBinaire(const QString& texte) {
  const QStringList parties = texte.split(u'-');
  // Three leading parts and at most 15 sub-authorities. "S-1-5-32-545" splits into 5 parts, so it
  // has 2 sub-authorities and takes 8 + 4 * 2 = 16 bytes.
  if (parties.size() < 3 || parties.size() > 3 + 15 || parties[0] != u"S" || parties[1] != u"1") return std::nullopt;
  bool ok = false;
  const uint64_t autorite = parties[2].startsWith(u"0x", Qt::CaseInsensitive) ? parties[2].mid(2).toULongLong(&ok, 16)
                                                                              : parties[2].toULongLong(&ok, 10);
  if (!ok || autorite >= (uint64_t{1} << 48)) return std::nullopt;
  QByteArray sid;
  sid.append(char{1});
  sid.append(static_cast<char>(parties.size() - 3));
  // The authority is 48 bits with the highest byte first, unlike the little-endian
  // sub-authorities: 5 is written 00 00 00 00 00 05.
  for (int i = 5; i >= 0; --i) sid.append(static_cast<char>((autorite >> (8 * i)) & 0xFF));
  for (qsizetype i = 3; i < parties.size(); ++i) {
    const uint64_t sous = parties[i].toULongLong(&ok, 10);
    // toULongLong would accept a leading blank or plus sign; asking for a digit first refuses
    // them.
    if (!ok || sous > 0xFFFFFFFFu || parties[i].isEmpty() || !parties[i][0].isDigit()) return std::nullopt;
    AjouterU32(sid, static_cast<uint32_t>(sous));
  }
  return sid;
}

// The text form of a binary SID of at most taille bytes; its length in longueur.
std::optional<QString> SidTexte(const uint8_t* p, size_t taille, size_t& longueur) {
  if (taille < 8 || p[0] != 1) return std::nullopt;
  const size_t n = p[1];
  longueur = 8 + 4 * n;
  // n comes from a single byte, so longueur is at most 8 + 4 * 255 = 1028 and cannot overflow
  // before this check. It runs before a sub-authority is read.
  if (n > 15 || longueur > taille) return std::nullopt;
  uint64_t autorite = 0;
  for (int i = 0; i < 6; ++i) autorite = (autorite << 8) | p[2 + i];
  // An authority that does not fit in 32 bits is written in hexadecimal, the form that SidBinaire
  // recognises by its "0x".
  QString texte = u"S-1-"_qs + (autorite >= (uint64_t{1} << 32) ? u"0x"_qs + QString::number(autorite, 16).toUpper()
                                                                : QString::number(autorite));
  for (size_t i = 0; i < n; ++i) texte += u'-' + QString::number(LireU32(p + 8 + 4 * i));
  return texte;
}

// A cursor that moves forward through the text, with the parts gathered so far. After a failed
// Analyser the parts may be half filled, so Binaire is meant for a text that was accepted whole.
class Analyseur {
 public:
  explicit Analyseur(const QString& texte) : t_(texte) {}

  // The sections may come in any order, each at most once. An empty text is accepted and gives a
  // bare 20-byte header.
  bool Analyser() {
    while (i_ < t_.size()) {
      if (Suit(u"O:")) {
        if (proprietaire_ || !LireSid(proprietaire_)) return false;
      } else if (Suit(u"G:")) {
        if (groupe_ || !LireSid(groupe_)) return false;
      } else if (Suit(u"D:")) {
        if (daclVue_ || !LireDacl()) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  // A part's offset is the size of the array just before the part is appended. "D:(A;;GX;;;BU)"
  // gives the list at 20 and an entry of 8 + 16 = 24 bytes, hence a list of 8 + 24 = 32 and 52
  // bytes in all.
  QByteArray Binaire() const {
    QByteArray o(kTailleEnTeteRelatif, '\0');
    o[0] = 1;
    uint16_t controle = kSeAutoRelatif | controle_;
    if (daclVue_) controle |= kSeDaclPresente;
    EcrireU16(o, 2, controle);
    if (proprietaire_) {
      EcrireU32(o, 4, static_cast<uint32_t>(o.size()));
      o += *proprietaire_;
    }
    if (groupe_) {
      EcrireU32(o, 8, static_cast<uint32_t>(o.size()));
      o += *groupe_;
    }
    // A null list keeps the present flag with offset 0, which Partie reads back as nullptr. "D:"
    // without entries is something else: it writes a list that holds none.
    if (daclVue_ && !daclNulle_) {
      EcrireU32(o, 16, static_cast<uint32_t>(o.size()));
      QByteArray acl(kTailleEnTeteAcl, '\0');
      acl[0] = 2;
      for (const QByteArray& ace : aces_) acl += ace;
      EcrireU16(acl, 2, static_cast<uint16_t>(acl.size()));
      EcrireU16(acl, 4, static_cast<uint16_t>(aces_.size()));
      o += acl;
    }
    return o;
  }

 private:
  // Moves the cursor past motif when the text goes on with it; otherwise leaves the cursor in
  // place, so that the caller can try another one.
  bool Suit(QStringView motif) {
    if (!QStringView(t_).mid(i_).startsWith(motif)) return false;
    i_ += motif.size();
    return true;
  }

  // Reads either a SID written out, up to the first character that is neither digit nor dash, or a
  // two-letter alias. In "O:BAG:SY" the alias takes "BA" and leaves "G:" for Analyser.
  bool LireSid(std::optional<QByteArray>& sid) {
    QString texte;
    if (QStringView(t_).mid(i_).startsWith(u"S-")) {
      qsizetype fin = i_ + 2;
      while (fin < t_.size() && (t_[fin].isDigit() || t_[fin] == u'-')) ++fin;
      texte = t_.mid(i_, fin - i_);
      i_ = fin;
    } else {
      const QString code = t_.mid(i_, 2);
      for (const Alias& a : kAliasSid)
        if (code == QStringView(a.code)) texte = QString::fromUtf16(a.sid);
      if (texte.isEmpty()) return false;
      i_ += 2;
    }
    sid = SidBinaire(texte);
    return sid.has_value();
  }

  bool LireDacl() {
    daclVue_ = true;
    for (;;) {
      if (Suit(u"NO_ACCESS_CONTROL")) {
        daclNulle_ = true;
      } else if (Suit(u"P")) {
        controle_ |= 0x1000;
      } else if (Suit(u"AI")) {
        controle_ |= 0x0400;
      } else if (Suit(u"AR")) {
        controle_ |= 0x0100;
      } else {
        break;
      }
    }
    while (i_ < t_.size() && t_[i_] == u'(') {
      // Entries after NO_ACCESS_CONTROL would contradict it: a null list has no place for them.
      if (daclNulle_) return false;
      const qsizetype fin = t_.indexOf(u')', i_);
      if (fin < 0) return false;
      // LireAce gets the text between the parentheses alone, such as "A;;GX;;;BU". The first
      // closing one ends the entry, so nested ones are not supported.
      if (!LireAce(t_.mid(i_ + 1, fin - i_ - 1))) return false;
      i_ = fin + 1;
    }
    return true;
  }

  // Codes of two letters follow each other without separator: "OICI" gives 0x01 | 0x02 = 0x03. An
  // empty field is valid and leaves the flags at 0.
  static bool LireDrapeaux(const QString& texte, uint8_t& drapeaux) {
    if (texte.size() % 2) return false;
    for (qsizetype k = 0; k < texte.size(); k += 2) {
      bool trouve = false;
      for (const CodeDrapeau& c : kCodesDrapeaux)
        if (QStringView(texte).mid(k, 2) == QStringView(c.code)) {
          drapeaux |= c.drapeau;
          trouve = true;
        }
      if (!trouve) return false;
    }
    return true;
  }

  // A number gives the whole mask, while codes add up: "GRGX" gives 0x80000000 | 0x20000000 =
  // 0xA0000000. An empty field is refused, unlike in LireDrapeaux.
  static bool LireDroits(const QString& texte, uint32_t& masque) {
    if (texte.isEmpty()) return false;
    if (texte[0].isDigit()) {
      bool ok = false;
      const uint64_t v =
          texte.startsWith(u"0x", Qt::CaseInsensitive) ? texte.mid(2).toULongLong(&ok, 16) : texte.toULongLong(&ok, 10);
      if (!ok || v > 0xFFFFFFFFu) return false;
      masque = static_cast<uint32_t>(v);
      return true;
    }
    if (texte.size() % 2) return false;
    for (qsizetype k = 0; k < texte.size(); k += 2) {
      bool trouve = false;
      for (const CodeDroit& c : kCodesDroits)
        if (QStringView(texte).mid(k, 2) == QStringView(c.code)) {
          masque |= c.masque;
          trouve = true;
        }
      if (!trouve) return false;
    }
    return true;
  }

  bool LireAce(const QString& texte) {
    const QStringList champs = texte.split(u';');
    // The fields are type, flags, rights, two object identifiers and SID. The identifiers belong
    // to object entries, so they must be empty.
    if (champs.size() != 6 || !champs[3].isEmpty() || !champs[4].isEmpty()) return false;
    uint8_t type = 0;
    if (champs[0] == u"A")
      type = kAceAutorisation;
    else if (champs[0] == u"D")
      type = kAceRefus;
    else
      return false;
    uint8_t drapeaux = 0;
    uint32_t masque = 0;
    if (!LireDrapeaux(champs[1], drapeaux) || !LireDroits(champs[2], masque)) return false;
    // A second cursor over the SID field alone; it must end exactly at the field's end, so that
    // "BUX" is refused rather than read as "BU".
    Analyseur sousAnalyse(champs[5]);
    std::optional<QByteArray> sid;
    if (!sousAnalyse.LireSid(sid) || sousAnalyse.i_ != champs[5].size()) return false;
    QByteArray ace;
    ace.append(static_cast<char>(type));
    ace.append(static_cast<char>(drapeaux));
    // The size counts the 8 bytes of type, flags, size and mask in front of the SID;
    // LireEntreesAcl steps from entry to entry by it.
    AjouterU16(ace, static_cast<uint16_t>(8 + sid->size()));
    AjouterU32(ace, masque);
    ace += *sid;
    aces_.push_back(ace);
    return true;
  }

  const QString t_;
  qsizetype i_ = 0;
  std::optional<QByteArray> proprietaire_, groupe_;
  // Tells a "D:" without entries from a text without "D:", since aces_ is empty in both cases.
  bool daclVue_ = false;
  bool daclNulle_ = false;
  uint16_t controle_ = 0;
  std::vector<QByteArray> aces_;
};

// The part at an offset of a self-relative descriptor, or the pointer of an absolute one.
const uint8_t* Partie(const void* descripteur, int index) {
  const auto* p = static_cast<const uint8_t*>(descripteur);
  if (LireU16(p + 2) & kSeAutoRelatif) {
    const uint32_t decalage = LireU32(p + 4 + 4 * index);
    return decalage == 0 ? nullptr : p + decalage;
  }
  const auto* absolu = static_cast<const TypeDescripteurAbsolu*>(descripteur);
  const void* parties[] = {absolu->Owner, absolu->Group, absolu->Sacl, absolu->Dacl};
  return static_cast<const uint8_t*>(parties[index]);
}

}  // namespace

bool CreerDescripteurAbsolu(void*& descripteur) {
  // calloc leaves the four parts null and the control flags at 0, hence an absolute descriptor
  // without access list.
  auto* d = static_cast<TypeDescripteurAbsolu*>(std::calloc(1, sizeof(TypeDescripteurAbsolu)));
  if (!d) {
    errno = ENOMEM;
    return false;
  }
  d->Revision = 1;
  descripteur = d;
  return true;
}

bool DefinirDaclDescripteur(void* descripteur, bool presente, const void* dacl) {
  if (!descripteur) return Invalide();
  auto* d = static_cast<TypeDescripteurAbsolu*>(descripteur);
  if (d->Revision != 1 || (d->Control & kSeAutoRelatif)) return Invalide();
  // Stores the pointer without copying the list: the caller keeps the list alive as long as the
  // descriptor uses it and frees it separately.
  d->Dacl = presente ? dacl : nullptr;
  d->Control = presente ? (d->Control | kSeDaclPresente) : (d->Control & ~kSeDaclPresente);
  return true;
}

bool SddlEnDescripteur(const QString& sddl, uint32_t revision, void*& descripteur, uint32_t& taille) {
  if (revision != 1) return Invalide();
  Analyseur analyseur(sddl);
  if (!analyseur.Analyser()) return Invalide();
  // descripteur and taille are written after the last failure point, so a refused text leaves the
  // caller's values as they were.
  const QByteArray binaire = analyseur.Binaire();
  void* bloc = std::malloc(static_cast<size_t>(binaire.size()));
  if (!bloc) {
    errno = ENOMEM;
    return false;
  }
  std::memcpy(bloc, binaire.constData(), static_cast<size_t>(binaire.size()));
  descripteur = bloc;
  taille = static_cast<uint32_t>(binaire.size());
  return true;
}

void LibererDescripteur(void* descripteur) { std::free(descripteur); }

bool LireDaclDescripteur(const void* descripteur, bool& presente, const void*& dacl) {
  if (!descripteur || static_cast<const uint8_t*>(descripteur)[0] != 1) return Invalide();
  presente = (LireU16(static_cast<const uint8_t*>(descripteur) + 2) & kSeDaclPresente) != 0;
  dacl = presente ? Partie(descripteur, 3) : nullptr;
  return true;
}

bool LireProprietaireDescripteur(const void* descripteur, QString& sid) {
  if (!descripteur || static_cast<const uint8_t*>(descripteur)[0] != 1) return Invalide();
  const uint8_t* p = Partie(descripteur, 0);
  sid.clear();
  if (!p) return true;
  size_t longueur = 0;
  // A descriptor does not carry its total length, so the bound is that of the longest SID, 8 + 4 *
  // 15 = 68 bytes. The caller must pass a complete descriptor.
  const std::optional<QString> texte = SidTexte(p, 8 + 4 * 15, longueur);
  if (!texte) return Invalide();
  sid = *texte;
  return true;
}

// A null list is refused here, so a caller must treat "everything allowed" beforehand. On failure
// entrees may hold the entries read before the bad one.
bool LireEntreesAcl(const void* acl, std::vector<TypeEntreeAcces>& entrees) {
  entrees.clear();
  if (!acl) return Invalide();
  const auto* p = static_cast<const uint8_t*>(acl);
  const size_t tailleAcl = LireU16(p + 2);
  const size_t nombre = LireU16(p + 4);
  if (p[0] != 2 || tailleAcl < kTailleEnTeteAcl) return Invalide();
  size_t pos = kTailleEnTeteAcl;
  for (size_t k = 0; k < nombre; ++k) {
    if (pos + 8 > tailleAcl) return Invalide();
    const size_t tailleAce = LireU16(p + pos + 2);
    // The smallest entry is 8 bytes of header plus a SID without sub-authority, 8 more. The line
    // above makes sure that the size field itself lies within the list.
    if (tailleAce < 16 || pos + tailleAce > tailleAcl) return Invalide();
    TypeEntreeAcces e;
    e.type = p[pos];
    e.drapeaux = p[pos + 1];
    e.masque = LireU32(p + pos + 4);
    size_t longueur = 0;
    const std::optional<QString> sid = SidTexte(p + pos + 8, tailleAce - 8, longueur);
    if (!sid) return Invalide();
    e.sid = *sid;
    entrees.push_back(std::move(e));
    // Steps by the entry's stated size rather than by the SID's length, so that bytes after the
    // SID are passed over.
    pos += tailleAce;
  }
  return true;
}

}  // namespace orvane::plateforme
