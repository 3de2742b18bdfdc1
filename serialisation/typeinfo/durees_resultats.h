// The error result of a duration reading: the duration formatters of the
// foundation describe a failed reading (TEchecChaineEnDuree); here it becomes
// the error object that the timetable tools add to their results and show.
//
//   TypeDuree d;
//   IPtr<IErreur> erreur = TryChaineEnDuree(formateur, u"1h75"_qs, d);
//   if (erreur) erreur->GetTexte();
//   // Impossible de convertir en durée la chaîne "1h75". Nombre de minutes incorrect "75".
#pragma once

#include "foundation/base/format.h"
#include "foundation/values/durees.h"
#include "serialisation/metadata/resultat.h"

#include <QString>

namespace orvane {

// The error of a text that is not a duration. Its message is "Impossible de
// convertir en durée la chaîne "%s"." with the text, followed by a blank and
// the detail when there is one.
class TErreurChaineEnDuree : public TErreur {
  OV_CLASSE_SERIALISABLE(TErreurChaineEnDuree, TErreur, "TERREURCHAINEENDUREE")
  explicit TErreurChaineEnDuree(bool liberationAuto = true) : TErreur(liberationAuto) {}
  // The error of the text, without detail.
  explicit TErreurChaineEnDuree(const QString& chaine);
  // The error of the text with its detail: the pattern formatted with the arguments.
  TErreurChaineEnDuree(const QString& chaine, const TexteRessource& detail, ArgumentsFormat arguments);
  // The error of a failure described by a formatter.
  explicit TErreurChaineEnDuree(const TEchecChaineEnDuree& echec);
  template <class C>
  explicit TErreurChaineEnDuree(const C*) = delete;
};

// Reads a duration through the formatter: nil and the duration on success; a
// TErreurChaineEnDuree and duree = NaN on failure. Never raises.
IPtr<IErreur> TryChaineEnDuree(const TCustomFormateurDuree& formateur, const QString& chaine, TypeDuree& duree);

// Declares the meta-information of TErreurChaineEnDuree, so that such an
// error can be read back from a stream. Called at start-up.
void DeclarerMetaInfosDurees();

}  // namespace orvane
