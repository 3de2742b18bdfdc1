/*
 * Converts personal dictionary files between bytes and a header with a word list, and builds their
 * paths. Reading detects the encoding and keeps it in the result, so that writing the same
 * structure returns to it, except where a Latin-1 or unmarked UTF-8 text would lose characters or
 * be taken for a marked one, and gets the UTF-8 mark.
 */
#include "platform/dossiers/dictionnaire_personnel.h"

#include "platform/dossiers/dossiers_xdg.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace orvane::plateforme {

namespace {

constexpr char kMarqueUtf8[] = "\xEF\xBB\xBF";

// The marks are taken off here: a second one is a character like any other.
constexpr QStringConverter::Flags kSansSaut = QStringConverter::Flag::ConvertInitialBom;

// Marks are tested first, then UTF-8, and Latin-1 last because it accepts any bytes. An unmarked
// file holding été as E9 74 E9 is invalid UTF-8 and so is taken as Latin-1.
QString Decoder(const QByteArray& octets, TEncodageDictionnaire& encodage) {
  if (octets.startsWith(kMarqueUtf8)) {
    encodage = TEncodageDictionnaire::Utf8Marque;
    QStringDecoder decodeur(QStringConverter::Utf8, kSansSaut);
    return decodeur.decode(octets.mid(3));
  }
  if (octets.startsWith("\xFF\xFE")) {
    encodage = TEncodageDictionnaire::Utf16LE;
    QStringDecoder decodeur(QStringConverter::Utf16LE, kSansSaut);
    return decodeur.decode(octets.mid(2));
  }
  if (octets.startsWith("\xFE\xFF")) {
    encodage = TEncodageDictionnaire::Utf16BE;
    QStringDecoder decodeur(QStringConverter::Utf16BE, kSansSaut);
    return decodeur.decode(octets.mid(2));
  }
  QStringDecoder utf8(QStringConverter::Utf8, kSansSaut);
  // The decoding takes place when the result is turned into a QString, so hasError has an answer
  // only after this line.
  QString texte = utf8.decode(octets);
  if (!utf8.hasError()) {
    encodage = TEncodageDictionnaire::Utf8;
    return texte;
  }
  encodage = TEncodageDictionnaire::Latin1;
  return QString::fromLatin1(octets);
}

}  // namespace

TFichierDictionnaire LireFichierDictionnaire(const QByteArray& octets) {
  TFichierDictionnaire fichier;
  QString texte = Decoder(octets, fichier.Encodage);
  texte.replace(u"\r\n"_qs, u"\n"_qs);
  texte.replace(u'\r', u'\n');
  const QStringList lignes = texte.split(u'\n');
  bool premiere = true;
  for (const QString& ligne : lignes) {
    if (ligne.trimmed().isEmpty()) continue;
    // Only the first line that is not blank can be the header; a later one with #LID is a word.
    if (premiere && ligne.contains(u"#LID"))
      fichier.Entete = ligne;
    else
      fichier.Mots.append(ligne);
    premiere = false;
  }
  return fichier;
}

QByteArray EcrireFichierDictionnaire(const TFichierDictionnaire& fichier) {
  QString texte;
  if (!fichier.Entete.isEmpty()) texte += fichier.Entete + u"\r\n"_qs;
  for (const QString& mot : fichier.Mots) texte += mot + u"\r\n"_qs;
  // Bytes that would read back as a mark get one of their own.
  const auto commeMarque = [](const QByteArray& octets) {
    return octets.startsWith(kMarqueUtf8) || octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF");
  };
  switch (fichier.Encodage) {
    case TEncodageDictionnaire::Utf8Marque: return QByteArray(kMarqueUtf8) + texte.toUtf8();
    case TEncodageDictionnaire::Utf16LE: {
      // The encoder writes no mark by default, so it is put in front by hand.
      QStringEncoder encodeur(QStringConverter::Utf16LE);
      return QByteArray("\xFF\xFE") + QByteArray(encodeur.encode(texte));
    }
    case TEncodageDictionnaire::Utf16BE: {
      QStringEncoder encodeur(QStringConverter::Utf16BE);
      return QByteArray("\xFE\xFF") + QByteArray(encodeur.encode(texte));
    }
    case TEncodageDictionnaire::Latin1: {
      // A word outside Latin-1 would be lost: the file then goes to UTF-8 with its mark.
      const bool latin1 = std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.unicode() < 0x100; });
      if (latin1 && !commeMarque(texte.toLatin1())) return texte.toLatin1();
      return QByteArray(kMarqueUtf8) + texte.toUtf8();
    }
    case TEncodageDictionnaire::Utf8: break;
  }
  const QByteArray utf8 = texte.toUtf8();
  return commeMarque(utf8) ? QByteArray(kMarqueUtf8) + utf8 : utf8;
}

QString RacineDictionnairesPersonnels() {
  // The closing slash is needed: CheminDictionnairePersonnel appends the tag directly, fr-FR
  // giving Spelling/fr-FR/default.dic.
  return DossierDonneesUtilisateur() + u'/' + QString::fromUtf16(kDossierFabricant) + u"/Spelling/"_qs;
}

QString CheminDictionnairePersonnel(const QString& langue) {
  return RacineDictionnairesPersonnels() + langue + u"/default.dic"_qs;
}

}  // namespace orvane::plateforme
