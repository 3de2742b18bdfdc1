// The user's custom dictionaries, one per language: the languages for which
// the user has a dictionary folder under the dictionary root, their display
// names, the default one (the first preferred user-interface language), and
// each dictionary's words read from and written to its "default.dic".
//
//   TListeDictionnaires liste = ListerDictionnairesPersonnalises(kDictionnaireDefautEnTete);
//   for (const auto& d : liste) menu->addAction(d->UIName);
//
// Main thread only.
#pragma once

#include "platform/dossiers/dictionnaire_personnel.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

// The dictionary root, with a trailing separator.
QString RepertoireDictionnairesSysteme();
// The first preferred user-interface language ("fr-FR"), or empty.
QString LangueInterfacePreferee();
// The language's own name for the tag ("français", or "français (France)"
// when the process's preferred languages cannot be set); empty for a tag
// that is not a locale.
QString NomAfficheLangue(const QString& langue);
// The language's folder and an empty "default.dic" made when missing; false
// without root or when the folder cannot be made.
bool PreparerDictionnaireLangue(const QString& langue, QString& chemin);

// One dictionary: its header line, tag, display name, file, words (without
// the header), whether the editor changed them, and whether it is the
// default one.
class TFileDicObj {
 public:
  QString DicFileHeaderLangID;
  QString DictLangName;
  QString UIName;
  QString FilePath;
  QStringList FileLines;
  bool Modified = false;
  bool Default = false;
  // Reads the file when it exists (nothing otherwise); EFOpenError when it
  // cannot be read.
  void ReloadDic();
  // Writes the header (when there is one) and the words, CR LF after each,
  // in the encoding read; the file is replaced whole. EFCreateError when it
  // cannot be written.
  void SaveDic() const;
  plateforme::TEncodageDictionnaire Encodage = plateforme::TEncodageDictionnaire::Utf8;
};

using TListeDictionnaires = std::vector<std::unique_ptr<TFileDicObj>>;

inline constexpr uint8_t kDictionnaireDefautEnTete = 1;
inline constexpr uint8_t kDictionnaireLireFichiers = 2;
// The dictionaries of the root's language folders (empty without root),
// the default one first with kDictionnaireDefautEnTete, the files read with
// kDictionnaireLireFichiers; display names shared by several get their tag
// in parentheses.
TListeDictionnaires ListerDictionnairesPersonnalises(uint8_t options);

}  // namespace orvane
