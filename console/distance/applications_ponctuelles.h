// The program's two one-shot modes, each an application object without
// window that does one thing and ends:
//   - FERMETUREAPPSOEURS closes, or with the switch RechercherUniquement only
//     looks for, the other running processes of this program file (its
//     exit code says what it found);
//   - INSTALLATION_ADMINADISTANCE switches the remote-list mode on in the
//     console's own settings file, so that the next console starts in it.
//
//   TApplicationFermetureApplicationSoeurs fermeture;
//   fermeture.Execute();
//   return fermeture.CodeSortie();
//
// Siblings are processes of the same user only: no privilege is taken to
// reach others'. Main thread only.
#pragma once

#include "application/application_orvane.h"
#include "application/application_orvane_vcl.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

// The wait for a sibling asked to stop before it is ended.
inline constexpr int64_t kDelaiArretApplicationSoeur = 10'000;
// The closing mode's exit codes.
inline constexpr int kCodeSoeurTrouvee = 2;
inline constexpr int kCodeFermetureFaite = 1;
inline constexpr int kCodeErreurInitialisationFermeture = -500;
inline constexpr int kCodeErreurExecutionFermeture = -501;
inline constexpr int kCodeErreurFinalisationFermeture = -502;

// A sibling found, and how it ended: 0 after the stop request, 1460
// (kCodeSortieDelaiDepasse) when it was ended at the end of the wait;
// looking only leaves it running (0).
struct TypeApplicationSoeur {
  int Pid = 0;
  uint32_t CodeFin = 0;
};

// The other processes of the user whose program's real path is exactly
// chemin (case counts), each opened by its id and start instant so that a
// recycled id is never hit; unless looking only, each is sent the stop
// request of that path (OIP_ArretDemande), waited for at most delai ms, then
// ended. The number found; the siblings in fins when given.
int32_t FermerApplicationsSoeurs(const QString& chemin, bool chercherSeulement,
                                 int64_t delai = kDelaiArretApplicationSoeur,
                                 std::vector<TypeApplicationSoeur>* fins = nullptr);

class TApplicationFermetureApplicationSoeurs : public TApplicationOrvane {
 public:
  // No identity, no execution context.
  explicit TApplicationFermetureApplicationSoeurs(TDictionnaireExtensions* dictionnaire = nullptr);

  // 2 when looking only found a sibling, 1 otherwise; -500, -501, -502 when
  // the initialisation, the run or the finalisation raised.
  int CodeSortie() const { return FCodeSortie; }

 protected:
  // The program's path and the switch RechercherUniquement.
  void Initialiser() override;
  void Executer() override;
  // Nothing is shown: the exit code says it.
  void ErreurInitialisation(const QString& classe, const QString& message) override;
  void ErreurExecution(const QString& classe, const QString& message) override;
  void ErreurFinalisation(const QString& classe, const QString& message) override;

 private:
  QString FCheminCompletApplication;
  bool FChercherSeulement = false;
  int FCodeSortie = 0;
};

class TApplicationInstallationAdminADistance : public TApplicationOrvaneVcl {
 public:
  // The identity, no execution context.
  explicit TApplicationInstallationAdminADistance(IInformationApplication* identite,
                                                  TDictionnaireExtensions* dictionnaire = nullptr);

 protected:
  // The console's settings file with the remote mode on (written only when
  // it changes); then the loop ends.
  void Demarrer() override;
  void Finaliser() override;
};

}  // namespace orvane
