// TLigneDeCommande: the one place where the program reads its command-line
// switches. A switch is a parameter written "-" or "/" followed by its name,
// matched exactly and case-sensitively; a switch's value is simply the next
// parameter, taken unchanged. A parameter "--" ends the program's own
// parameters: it and those after it belong to whatever the program hands
// them to, and no lookup here sees them.
//
//   // programme -AdresseServeur srv1 /PortServeur 8080 -- -traces
//   QString port;
//   if (TLigneDeCommande::ValeurParam(u"PortServeur", port)) ...   // "8080"
//   TLigneDeCommande::ParametrePresent(u"traces");                   // false
//
// Parameters are numbered from 1; parameter 0 is the program's path. The
// lookups are thread-safe.
#pragma once

#include "foundation/base/objet.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace orvane {

class TLigneDeCommande : public TClasseNonInstanciable {
 public:
  // The number of parameters before the first one equal to "--" (all of them
  // when there is none). Counted on the first call and kept; a kept count of
  // 0 is counted again at each call.
  static int32_t ParamCount();
  // The parameter at index (0: the program's path) when index lies in
  // 0 .. ParamCount; otherwise the empty string.
  static QString ParamStr(int32_t index);
  // True when ParamStr(index) is exactly "-" or "/" followed by the name.
  static bool IemeParametreEst(int32_t index, QStringView commutateur);
  // True when the switch is one of the parameters 0 .. ParamCount.
  static bool ParametrePresent(QStringView commutateur);
  // At the switch's first occurrence: its value (the next parameter, empty
  // when the switch is the last of the program's own) and true. False, and
  // valeur untouched, when the switch is absent.
  static bool ValeurParam(QStringView commutateur, QString& valeur);

  // Replaces the process's parameters (program path first) with these, or
  // brings the process's own back with nullopt, and forgets the kept count.
  // For tests and tools; not to be called while other threads read switches.
  static void RemplacerParametres(std::optional<QStringList> parametres);
};

}  // namespace orvane
