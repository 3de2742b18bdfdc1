/*
 * Reads and writes text values through the platform's registry functions, turning a failure into a
 * flag and a message held by the object. The two public readers share Lire and differ only by the
 * hive, while writing goes to the user's hive alone. An operation lowers the flag when it starts,
 * so WasError must be consulted before the next call on the same object.
 */
#include "foundation/systeme/registre.h"

#include "foundation/base/format.h"
#include "foundation/base/textes_ressources.h"
#include "platform/dossiers/registre_sqlite.h"

#include <cstring>

namespace orvane {

namespace {

// Paths, names and values fit buffers of 16,384 characters and the terminating zero.
constexpr qsizetype kLongueurMaximale = 16384;
// The data offered when reading a value.
constexpr size_t kOctetsLusMaximum = 16383;

// The messages are English and never translated: the default text is used.
OV_TEXTE_RESSOURCE(SOpenKeyEchec, "OpenKey failed for path \"%s\"");
OV_TEXTE_RESSOURCE(SValeurIntrouvable, "Key \"%s\" not found in path \"%s\"");
OV_TEXTE_RESSOURCE(SCreateKeyEchec, "CreateKey failed for path \"%s\"");
// Here the path comes before the key, the reverse of SValeurIntrouvable; the argument lists below
// must keep each order.
OV_TEXTE_RESSOURCE(SSetValueEchec, "RegSetValueEx failed for path \"%s\" key \"%s\"");

QString Message(const TexteRessource& motif, ArgumentsFormat arguments) { return Format(motif.Francais(), arguments); }

// The text of REG_SZ data: UTF-16LE up to its first zero.
QString TexteDesDonnees(const QByteArray& donnees) {
  // An odd last byte is dropped: 5 bytes give 2 characters. The uninitialised text is filled
  // entirely by the copy that follows.
  QString texte(donnees.size() / 2, Qt::Uninitialized);
  std::memcpy(texte.data(), donnees.constData(), static_cast<size_t>(texte.size()) * 2);
  const qsizetype zero = texte.indexOf(QChar(0));
  if (zero >= 0) texte.truncate(zero);
  return texte;
}

QByteArray DonneesDuTexte(const QString& texte) {
  // The size leaves out the terminator, hence the two zero bytes added after it: "Ab" gives 4 + 2
  // = 6 bytes, and TexteDesDonnees cuts them off again.
  QByteArray donnees(reinterpret_cast<const char*>(texte.utf16()), texte.size() * 2);
  donnees.append(2, '\0');
  return donnees;
}

}  // namespace

void TRegistre::Echouer(const QString& message) {
  fErrorMessage = message;
  fWasError = true;
}

QString TRegistre::Lire(bool machine, const QString& chemin, const QString& cle) {
  fWasError = false;
  plateforme::TypeCleRegistrePossedee handle;
  // The length is tested first, so an overlong path never reaches the store.
  if (chemin.size() > kLongueurMaximale ||
      !plateforme::OuvrirCleRegistre(machine ? plateforme::TypeRuche::Machine : plateforme::TypeRuche::Utilisateur,
                                     chemin, handle.Recevoir())) {
    Echouer(Message(SOpenKeyEchec, {chemin}));
    return QString();
  }
  uint32_t type = 0;
  QByteArray donnees;
  QString resultat;
  // With the terminator counted, 8,190 characters take 16,382 bytes and fit, while 8,191 take
  // 16,384 and are reported as not found.
  if (cle.size() > kLongueurMaximale ||
      !plateforme::LireValeurRegistre(handle.Get(), cle, type, donnees, kOctetsLusMaximum)) {
    Echouer(Message(SValeurIntrouvable, {cle, chemin}));
  } else {
    // The value's type is not checked.
    resultat = TexteDesDonnees(donnees);
  }
  return resultat;
}

QString TRegistre::LireClef(const QString& chemin, const QString& cle) { return Lire(true, chemin, cle); }

QString TRegistre::LireUserClef(const QString& chemin, const QString& cle) { return Lire(false, chemin, cle); }

void TRegistre::EcrireUserClef(const QString& chemin, const QString& cle, const QString& valeur) {
  fWasError = false;
  plateforme::TypeCleRegistrePossedee handle;
  if (chemin.size() > kLongueurMaximale ||
      !plateforme::CreerCleRegistre(plateforme::TypeRuche::Utilisateur, chemin, handle.Recevoir())) {
    Echouer(Message(SCreateKeyEchec, {chemin}));
    return;
  }
  // The key has already been created at this point; refusing the name or the value does not undo
  // that.
  if (cle.size() > kLongueurMaximale || valeur.size() > kLongueurMaximale ||
      !plateforme::EcrireValeurRegistre(handle.Get(), cle, plateforme::kRegSz, DonneesDuTexte(valeur)))
    Echouer(Message(SSetValueEchec, {chemin, cle}));
}

}  // namespace orvane
