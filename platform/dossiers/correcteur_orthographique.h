// The spell-checking engine over Hunspell: a checker for one language tag
// ("fr-FR", any case) finds the misspelled words of a text (to get
// suggestions) and the words repeated right after themselves (to delete),
// with their positions in UTF-16 units; it suggests, ignores words for its
// own life, and adds words to the language's custom dictionary file and to
// itself. Dictionaries are looked for as <language>_<REGION>.aff/.dic, then
// <language>.aff/.dic, in the engine's folders (the system's Hunspell
// folder unless a test sets its own).
//
//   auto correcteur = TCorrecteurOrthographique::Creer(u"fr-FR"_qs, CheminDictionnairePersonnel(u"fr-FR"_qs));
//   for (const TErreurOrthographe& e : correcteur->VerificationComplete(texte)) ...
//
// A checker belongs to the thread that uses it.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class Hunspell;

namespace orvane::plateforme {

// What to offer for an error: 1 suggestions (a misspelling), 3 deletion (a
// repeated word); 2 (replace) is never reported by this engine.
enum class TActionCorrective : uint8_t { Aucune = 0, Suggestions = 1, Remplacer = 2, Supprimer = 3 };

struct TErreurOrthographe {
  uint32_t Debut = 0;
  uint32_t Longueur = 0;
  TActionCorrective Action = TActionCorrective::Aucune;
  bool operator==(const TErreurOrthographe&) const = default;
};

// The folders searched for dictionaries; empty: the system's.
void FixerDossiersDictionnaires(const QStringList& dossiers);
QStringList DossiersDictionnaires();
// Whether the engine has at least one dictionary in its folders.
bool MoteurDisponible();

class TCorrecteurOrthographique {
 public:
  ~TCorrecteurOrthographique();
  TCorrecteurOrthographique(const TCorrecteurOrthographique&) = delete;
  TCorrecteurOrthographique& operator=(const TCorrecteurOrthographique&) = delete;

  // Whether a dictionary of the engine exists for the tag.
  static bool EstSupportee(const QString& langue);
  // A checker for the tag, the words of the custom dictionary file (when it
  // exists) added; null without a dictionary for the tag.
  static std::unique_ptr<TCorrecteurOrthographique> Creer(const QString& langue, const QString& dictionnairePersonnel);

  QString Langue() const { return FLangue; }
  // The errors of the text, in the order of their positions.
  std::vector<TErreurOrthographe> VerificationComplete(const QString& texte) const;
  bool MotCorrect(const QString& mot) const;
  // The engine's suggestions, in its order (none for a correct word).
  QStringList Suggerer(const QString& mot) const;
  // Never reported again by this checker.
  void Ignorer(const QString& mot);
  // Appended to the custom dictionary file (made when missing, replaced
  // whole), then known to this checker; false when the file could not be
  // written (the checker knows it all the same).
  bool Ajouter(const QString& mot);

 private:
  TCorrecteurOrthographique(QString langue, QString dictionnairePersonnel, std::unique_ptr<Hunspell> moteur);
  std::string Encoder(const QString& mot) const;
  QString Decoder(const std::string& mot) const;

  QString FLangue;
  QString FDictionnairePersonnel;
  std::unique_ptr<Hunspell> FMoteur;
  bool FUtf8 = true;
  QSet<QString> FIgnores;
};

}  // namespace orvane::plateforme
