// Numbered texts prepared for a debugger's expression evaluator: a debug
// routine stores one text and answers its key; the debugger then asks the
// size of that key's text once quoted, and the text. The article tables
// hand their field names and runs of their articles over this way (TDbgXi).
//
//   const int32_t cle = TTamponEvaluationsDebogueur::AjouterEvaluation(texte);
//   TTamponEvaluationsDebogueur::TailleEvaluation(cle);   // texte.size() + 2 + quotes
//   TTamponEvaluationsDebogueur::GetEvaluation(cle);      // texte
//
// The buffer is made on first use and registered for the early
// finalisation of singletons; once finalised, every operation raises
// ETamponEvaluationsDetruit. Thread-safe: the texts and the key counter sit
// behind one lock.
#pragma once

#include "foundation/base/classe_finalisable.h"
#include "foundation/base/exceptions.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_DECLARER_EXCEPTION(ETamponEvaluationsDetruit, Exception);
OV_TEXTE_RESSOURCE(STamponEvaluationsDetruit, "Le tampon d'évaluations a déjà été détruit.");

class TTamponEvaluationsDebogueur : public TClasseFinalisable {
 public:
  // Stores a non-empty text under the next key (1, 2, ...) and answers it;
  // an empty text is not stored and answers 0.
  static int32_t AjouterEvaluation(const QString& texte);
  // The text of a key, empty for 0 and for a key never given.
  static QString GetEvaluation(int32_t cle);
  // The length of the key's text once quoted: two single quotes around it
  // and every inner single quote doubled (the buffer the debugger provides).
  static int32_t TailleEvaluation(int32_t cle);
  // Frees the texts; the buffer is then destroyed for good.
  static void Finaliser();
};

}  // namespace orvane
