/*
 * Finds misspelled and repeated words in a text with Hunspell, and proposes or records words.
 * Creer locates an .aff/.dic pair for the language tag, loads it, then feeds it the personal
 * words; the dictionary's encoding, noted at construction, decides how words are converted on
 * their way to and from the engine. MotCorrect is the common test behind the full check and the
 * suggestions, so an ignored or added word affects both. The folder list is shared by the whole
 * process under a mutex, while a checker's own state has no lock.
 */
#include "platform/dossiers/correcteur_orthographique.h"

#include "platform/dossiers/dictionnaire_personnel.h"
#include "platform/systeme/fichiers_systeme.h"

#include <hunspell/hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>
#include <utility>

namespace orvane::plateforme {

namespace {

QMutex gVerrouDossiers;
QStringList gDossiers;

struct TFichiersDictionnaire {
  QString Aff;
  QString Dic;
};

// <language>_<REGION> first, then <language>, compared without case.
std::optional<TFichiersDictionnaire> TrouverDictionnaire(const QString& langue) {
  QString nom = langue.trimmed();
  nom.replace(u'-', u'_');
  // The tag serves as a file name to look for, so one with a slash or a leading dot finds nothing.
  if (nom.isEmpty() || nom.contains(u'/') || nom.startsWith(u'.')) return std::nullopt;
  QStringList candidats = {nom};
  const qsizetype souligne = nom.indexOf(u'_');
  // fr-FR gives fr_FR then fr; sr-Latn-RS gives sr_Latn_RS then sr, with no step at sr_Latn.
  if (souligne > 0) candidats.append(nom.left(souligne));
  const QStringList dossiers = DossiersDictionnaires();
  // Candidates form the outer loop, so fr_FR in the last folder wins over fr in the first.
  for (const QString& candidat : candidats) {
    for (const QString& dossier : dossiers) {
      const QDir d(dossier);
      for (const QString& aff : d.entryList({u"*.aff"_qs}, QDir::Files | QDir::Readable)) {
        if (QFileInfo(aff).completeBaseName().compare(candidat, Qt::CaseInsensitive) != 0) continue;
        // The .dic name takes the spelling of the .aff found on disk; an .aff without its .dic is
        // passed over and the search goes on.
        const QString dic = d.filePath(QFileInfo(aff).completeBaseName() + u".dic"_qs);
        if (QFileInfo::exists(dic)) return TFichiersDictionnaire{d.filePath(aff), dic};
      }
    }
  }
  return std::nullopt;
}

bool ContientLettre(QStringView mot) {
  // Whole code points are tested, so a letter stored as a surrogate pair counts.
  for (const char32_t c : mot.toUcs4())
    if (QChar::isLetter(c)) return true;
  return false;
}

bool ContientChiffre(QStringView mot) {
  for (const QChar c : mot)
    if (c.isDigit()) return true;
  return false;
}

bool QueDesBlancs(QStringView texte) {
  for (const QChar c : texte)
    if (!c.isSpace()) return false;
  return true;
}

}  // namespace

void FixerDossiersDictionnaires(const QStringList& dossiers) {
  const QMutexLocker verrou(&gVerrouDossiers);
  gDossiers = dossiers;
}

QStringList DossiersDictionnaires() {
  const QMutexLocker verrou(&gVerrouDossiers);
  return gDossiers.isEmpty() ? QStringList{u"/usr/share/hunspell"_qs} : gDossiers;
}

bool MoteurDisponible() {
  for (const QString& dossier : DossiersDictionnaires())
    if (!QDir(dossier).entryList({u"*.aff"_qs}, QDir::Files | QDir::Readable).isEmpty()) return true;
  return false;
}

TCorrecteurOrthographique::TCorrecteurOrthographique(QString langue, QString dictionnairePersonnel,
                                                     std::unique_ptr<Hunspell> moteur)
    : FLangue(std::move(langue)), FDictionnairePersonnel(std::move(dictionnairePersonnel)), FMoteur(std::move(moteur)) {
  // Asks FMoteur because the moteur parameter has already been moved from.
  FUtf8 = QString::fromStdString(FMoteur->get_dict_encoding()).compare(u"UTF-8"_qs, Qt::CaseInsensitive) == 0;
}

TCorrecteurOrthographique::~TCorrecteurOrthographique() = default;

bool TCorrecteurOrthographique::EstSupportee(const QString& langue) { return TrouverDictionnaire(langue).has_value(); }

std::unique_ptr<TCorrecteurOrthographique> TCorrecteurOrthographique::Creer(const QString& langue,
                                                                            const QString& dictionnairePersonnel) {
  const std::optional<TFichiersDictionnaire> fichiers = TrouverDictionnaire(langue);
  if (!fichiers) return nullptr;
  auto moteur = std::make_unique<Hunspell>(QFile::encodeName(fichiers->Aff).constData(),
                                           QFile::encodeName(fichiers->Dic).constData());
  // The constructor is private, out of make_unique's reach.
  std::unique_ptr<TCorrecteurOrthographique> correcteur(
      new TCorrecteurOrthographique(langue, dictionnairePersonnel, std::move(moteur)));
  if (!dictionnairePersonnel.isEmpty()) {
    QFile fichier(dictionnairePersonnel);
    if (fichier.open(QIODevice::ReadOnly))
      for (const QString& mot : LireFichierDictionnaire(fichier.readAll()).Mots)
        correcteur->FMoteur->add(correcteur->Encoder(mot.trimmed()));
  }
  return correcteur;
}

std::string TCorrecteurOrthographique::Encoder(const QString& mot) const {
  return FUtf8 ? mot.toStdString() : mot.toLatin1().toStdString();
}

QString TCorrecteurOrthographique::Decoder(const std::string& mot) const {
  return FUtf8 ? QString::fromStdString(mot) : QString::fromLatin1(mot.data(), static_cast<qsizetype>(mot.size()));
}

// Ignored words are matched exactly, case included, before the engine is asked. When the
// dictionary is not in UTF-8, a word with œ (U+0153, above 0xFF) is wrong without a call to spell.
bool TCorrecteurOrthographique::MotCorrect(const QString& mot) const {
  if (FIgnores.contains(mot)) return true;
  // A word the dictionary's encoding cannot hold is not in it.
  if (!FUtf8 && !std::all_of(mot.cbegin(), mot.cend(), [](QChar c) { return c.unicode() < 0x100; })) return false;
  return FMoteur->spell(Encoder(mot));
}

// Walks the text from boundary to boundary, each segment running from debut to fin. In "le le
// chat" the first word ends at 2 and the second starts at 3 with only a blank between, which gives
// {3, 2, Supprimer}; in "le, le" the comma clears precedent and no repetition is reported.
std::vector<TErreurOrthographe> TCorrecteurOrthographique::VerificationComplete(const QString& texte) const {
  std::vector<TErreurOrthographe> erreurs;
  QTextBoundaryFinder mots(QTextBoundaryFinder::Word, texte);
  qsizetype debut = 0;
  qsizetype finPrecedent = -1;
  QString precedent;
  while (mots.toNextBoundary() >= 0) {
    const qsizetype fin = mots.position();
    const QStringView mot = QStringView(texte).mid(debut, fin - debut);
    const qsizetype debutMot = debut;
    // Moved on before the continue below, so that a skipped segment is not joined to the next
    // word.
    debut = fin;
    if (!ContientLettre(mot)) {
      // Anything but blanks between two words breaks a repetition.
      if (!QueDesBlancs(mot)) precedent.clear();
      continue;
    }
    const QString courant = mot.toString();
    const bool repete = finPrecedent >= 0 && !precedent.isEmpty() &&
                        precedent.compare(courant, Qt::CaseInsensitive) == 0 &&
                        QueDesBlancs(QStringView(texte).mid(finPrecedent, debutMot - finPrecedent));
    // Repetition goes before spelling: a misspelled word written twice gets Suggestions the first
    // time and Supprimer the second.
    if (repete) {
      erreurs.push_back(
          {static_cast<uint32_t>(debutMot), static_cast<uint32_t>(mot.size()), TActionCorrective::Supprimer});
    } else if (!ContientChiffre(mot) && !MotCorrect(courant)) {
      erreurs.push_back(
          {static_cast<uint32_t>(debutMot), static_cast<uint32_t>(mot.size()), TActionCorrective::Suggestions});
    }
    // Kept after a repetition too, so "le le le" gives two deletions, at 3 and 6.
    precedent = courant;
    finPrecedent = fin;
  }
  return erreurs;
}

QStringList TCorrecteurOrthographique::Suggerer(const QString& mot) const {
  QStringList suggestions;
  if (mot.trimmed().isEmpty() || MotCorrect(mot)) return suggestions;
  for (const std::string& s : FMoteur->suggest(Encoder(mot))) suggestions.append(Decoder(s));
  return suggestions;
}

void TCorrecteurOrthographique::Ignorer(const QString& mot) {
  if (!mot.isEmpty()) FIgnores.insert(mot);
}

bool TCorrecteurOrthographique::Ajouter(const QString& mot) {
  const QString propre = mot.trimmed();
  if (propre.isEmpty()) return false;
  // The engine learns the word first, so this checker accepts it even when false is returned
  // below.
  FMoteur->add(Encoder(propre));
  if (FDictionnairePersonnel.isEmpty()) return false;
  TFichierDictionnaire fichier;
  QFile existant(FDictionnairePersonnel);
  if (existant.open(QIODevice::ReadOnly)) {
    // The file is read back because it is rewritten whole: its header, encoding and other words
    // must survive.
    fichier = LireFichierDictionnaire(existant.readAll());
    existant.close();
  }
  // A word present in another case counts as written: with Paris in the file, adding paris returns
  // true and leaves the file alone.
  for (const QString& present : fichier.Mots)
    if (present.compare(propre, Qt::CaseInsensitive) == 0) return true;
  fichier.Mots.append(propre);
  if (!QDir().mkpath(QFileInfo(FDictionnairePersonnel).absolutePath())) return false;
  return RemplacerFichier(FDictionnairePersonnel, EcrireFichierDictionnaire(fichier), 0600);
}

}  // namespace orvane::plateforme
