// Numbered texts prepared for a debugger's expression evaluator: a debug
// routine stores one text and answers its key; the debugger then reads the
// text of that key. The article tables hand their field names and runs of
// their articles over this way (TDbgXi).
//
//   const int32_t cle = TTamponEvaluationsDebogueur::AjouterEvaluation(texte);
//   TTamponEvaluationsDebogueur::GetEvaluation(cle);   // texte
//
// Thread-safe: the texts sit behind one lock.
#pragma once

#include "foundation/base/objet.h"

#include <QString>

#include <cstdint>

namespace orvane {

class TTamponEvaluationsDebogueur : public TClasseNonInstanciable {
 public:
  // Stores a non-empty text under the next key (1, 2, ...) and answers it;
  // an empty text is not stored and answers 0.
  static int32_t AjouterEvaluation(const QString& texte);
  // The text of a key, empty for 0 and for a key never given.
  static QString GetEvaluation(int32_t cle);
};

}  // namespace orvane
