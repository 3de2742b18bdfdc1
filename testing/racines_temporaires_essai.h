// A test fixture's roots: every root of dossiers_xdg.h (user settings, data
// and runtime, documents, machine data, temporary folder) moved under one
// temporary folder for the life of the object, and put back afterwards, so
// that tests never touch real folders or stores. The machine-wide roots are
// also set for the process itself, which a process running as root needs.
#pragma once

#include "platform/dossiers/dossiers_xdg.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <utility>
#include <vector>

namespace orvane::test {

class TRacinesTemporaires {
 public:
  TRacinesTemporaires() {
    Definir("XDG_CONFIG_HOME", u"config"_qs);
    Definir("XDG_DATA_HOME", u"donnees"_qs);
    Definir("XDG_RUNTIME_DIR", u"execution"_qs);
    Definir("XDG_DOCUMENTS_DIR", u"documents"_qs);
    Definir(plateforme::kVariableDonneesMachine, u"machine"_qs);
    Definir(plateforme::kVariableExecutionMachine, u"execution-machine"_qs);
    Definir("TMPDIR", u"tmp"_qs);
    // A process running as root takes the machine-wide root from itself only.
    plateforme::FixerRacineDonneesMachine(SousDossier(u"machine"_qs));
    plateforme::FixerRacineExecutionMachine(SousDossier(u"execution-machine"_qs));
  }
  ~TRacinesTemporaires() {
    plateforme::FixerRacineDonneesMachine(ancienneRacineMachine_);
    plateforme::FixerRacineExecutionMachine(ancienneRacineExecution_);
    for (auto it = anciennes_.rbegin(); it != anciennes_.rend(); ++it) {
      if (it->second.isNull())
        unsetenv(it->first);
      else
        setenv(it->first, it->second.constData(), 1);
    }
  }
  TRacinesTemporaires(const TRacinesTemporaires&) = delete;
  TRacinesTemporaires& operator=(const TRacinesTemporaires&) = delete;

  // The temporary folder that holds every root, without trailing separator.
  QString Racine() const { return dossier_.path(); }
  // A sub-folder of it, created.
  QString SousDossier(const QString& nom) const {
    QDir(dossier_.path()).mkpath(nom);
    return dossier_.path() + u'/' + nom;
  }

 private:
  void Definir(const char* variable, const QString& sousDossier) {
    const char* ancienne = getenv(variable);
    anciennes_.emplace_back(variable, ancienne ? QByteArray(ancienne) : QByteArray());
    setenv(variable, SousDossier(sousDossier).toLocal8Bit().constData(), 1);
  }

  QTemporaryDir dossier_;
  std::vector<std::pair<const char*, QByteArray>> anciennes_;
  QString ancienneRacineMachine_ = plateforme::RacineDonneesMachineFixee();
  QString ancienneRacineExecution_ = plateforme::RacineExecutionMachineFixee();
};

}  // namespace orvane::test
