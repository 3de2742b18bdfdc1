/*
 * Maps language folders under the dictionary root to dictionary objects and moves their words
 * between memory and disk. Listing walks the subfolders, keeps those whose name is a known locale
 * tag, and points each object at the "default.dic" inside. ReloadDic and SaveDic leave the file
 * format to the platform layer; the header and encoding found on reading stay in the object so
 * that saving writes them back. SaveDic replaces the whole file with what the object holds, so the
 * words must have been loaded before a listed dictionary is saved.
 */
#include "ui/forms/orthographe/dictionnaires_personnalises.h"

#include "application/langues/langues_preferees.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/text/flux_texte.h"
#include "platform/systeme/fichiers_systeme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvane {

QString RepertoireDictionnairesSysteme() { return plateforme::RacineDictionnairesPersonnels(); }

QString LangueInterfacePreferee() { return LanguesInterfacePrefereesThread().value(0); }

QString NomAfficheLangue(const QString& langue) {
  const QString tag = langue.trimmed();
  if (tag.isEmpty() || tag.startsWith(u'.')) return {};
  const QLocale locale(tag);
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return {};
  // QLocale falls back to C for an unknown tag; a known language with an
  // unknown region keeps its language only.
  if (QLocale::languageToCode(locale.language())
          .compare(tag.section(u'-', 0, 0).section(u'_', 0, 0), Qt::CaseInsensitive) != 0)
    return {};
  QString nom = locale.nativeLanguageName();
  if (RestrictionsApiWindows().SansPreferencesLinguistiquesProcessus && !locale.nativeTerritoryName().isEmpty())
    nom = u"%1 (%2)"_qs.arg(nom, locale.nativeTerritoryName());
  return nom.trimmed();
}

bool PreparerDictionnaireLangue(const QString& langue, QString& chemin) {
  const QString racine = RepertoireDictionnairesSysteme();
  if (!QFileInfo(racine).isDir()) return false;
  // The tag becomes a path component: a slash could lead out of the root, and the leading-dot test
  // also stops "..".
  if (langue.isEmpty() || langue.contains(u'/') || langue.startsWith(u'.')) return false;
  const QString dossier = racine + langue;
  if (!QFileInfo(dossier).isDir() && !QDir().mkpath(dossier)) return false;
  chemin = dossier + u"/default.dic"_qs;
  if (!QFileInfo::exists(chemin)) {
    QFile vide(chemin);
    // NewOnly makes the open fail when the file already exists, so words written since the test
    // above are not truncated; the final existence check alone decides the result.
    if (vide.open(QIODevice::WriteOnly | QIODevice::NewOnly)) vide.close();
  }
  return QFileInfo::exists(chemin);
}

void TFileDicObj::ReloadDic() {
  QFile fichier(FilePath);
  // A missing file leaves the header, words and encoding as they were; they are not reset.
  if (!fichier.exists()) return;
  if (!fichier.open(QIODevice::ReadOnly))
    throw EFOpenError(u"Impossible d'ouvrir le fichier \"%s\". %s"_qs, {FilePath, fichier.errorString()});
  const plateforme::TFichierDictionnaire lu = plateforme::LireFichierDictionnaire(fichier.readAll());
  DicFileHeaderLangID = lu.Entete;
  FileLines = lu.Mots;
  Encodage = lu.Encodage;
}

void TFileDicObj::SaveDic() const {
  plateforme::TFichierDictionnaire fichier;
  fichier.Entete = DicFileHeaderLangID;
  fichier.Mots = FileLines;
  fichier.Encodage = Encodage;
  if (!plateforme::RemplacerFichier(FilePath, plateforme::EcrireFichierDictionnaire(fichier), 0600))
    throw EFCreateError(u"Impossible de créer le fichier \"%s\". %s"_qs,
                        {FilePath, QString::fromLocal8Bit(std::strerror(errno))});
}

TListeDictionnaires ListerDictionnairesPersonnalises(uint8_t options) {
  TListeDictionnaires liste;
  const QString racine = RepertoireDictionnairesSysteme();
  if (!QFileInfo(racine).isDir()) return liste;
  const QString prefere = LangueInterfacePreferee();
  const QStringList dossiers = QDir(racine).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& nom : dossiers) {
    const QString affiche = NomAfficheLangue(nom);
    if (affiche.isEmpty()) continue;
    auto dictionnaire = std::make_unique<TFileDicObj>();
    dictionnaire->FilePath = racine + nom + u"/default.dic"_qs;
    if (options & kDictionnaireLireFichiers) dictionnaire->ReloadDic();
    dictionnaire->DictLangName = nom;
    dictionnaire->UIName = affiche;
    // The whole tag must match apart from case: with "fr-FR" preferred, a folder "fr-fr" is the
    // default but a folder "fr" is not.
    dictionnaire->Default = nom.compare(prefere, Qt::CaseInsensitive) == 0;
    if (dictionnaire->Default && (options & kDictionnaireDefautEnTete))
      liste.insert(liste.begin(), std::move(dictionnaire));
    else
      liste.push_back(std::move(dictionnaire));
  }
  // Display names shared by several dictionaries get their tags.
  for (size_t i = 0; i < liste.size(); ++i) {
    // The name is compared as it stood before any tag was added. With "fr-CA" and "fr-FR" both
    // shown as "français", the first pass renames both; on the second, "français (fr-FR)" matches
    // nothing, so no tag is added twice.
    const QString nom = liste[i]->UIName;
    bool change = false;
    for (size_t j = 0; j < liste.size(); ++j) {
      if (j == i || liste[j]->UIName != nom) continue;
      liste[j]->UIName = u"%1 (%2)"_qs.arg(liste[j]->UIName, liste[j]->DictLangName);
      change = true;
    }
    if (change) liste[i]->UIName = u"%1 (%2)"_qs.arg(liste[i]->UIName, liste[i]->DictLangName);
  }
  return liste;
}

}  // namespace orvane
