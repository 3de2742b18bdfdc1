/*
 * Matches a name against a wildcard filter without recursion.
 */
#include "foundation/systeme/filtre_noms.h"

#include <vector>

namespace orvane {

bool CorrespondAuFiltre(QStringView nom, QStringView filtre) {
  if (filtre == u"*.*" || filtre == u"*") return true;
  // Greedy matching with one back-track point: the last "*" seen.
  qsizetype n = 0, f = 0, etoile = -1, reprise = 0;
  while (n < nom.size()) {
    if (f < filtre.size() && (filtre[f] == u'?' || filtre[f] == nom[n])) {
      ++n;
      ++f;
    } else if (f < filtre.size() && filtre[f] == u'*') {
      etoile = f++;
      reprise = n;
    } else if (etoile >= 0) {
      // The last star takes one more character and matching resumes after it: with *.txt on
      // a.b.txt, it grows from a to a.b.
      f = etoile + 1;
      n = ++reprise;
    } else {
      return false;
    }
  }
  while (f < filtre.size() && filtre[f] == u'*') ++f;
  return f == filtre.size();
}

}  // namespace orvane
