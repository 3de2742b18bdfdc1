// The trace viewer's memory, without windows: the last text of each key and
// the suspension count. Afficher records the text and hands it to
// AfficherTrace (the window of a derived class) with the text recorded
// before, unless the viewer is suspended or, when asked to compare, the
// text equals the one recorded under the key.
//
//   class TMonAfficheur : public TAfficheurTrace { void AfficherTrace(...) override; };
//   IPtr<IAfficheurTrace> trace = Creer<TMonAfficheur>();
//   trace->Afficher(u"En-tête"_qs, texte, u"cle"_qs, true, kModeTraceNonModale);
//
// Reference-counted: freed with its last reference. Main thread only.
#pragma once

#include "application/services/services_diagnostics.h"
#include "foundation/base/objet_interfacable.h"

#include <QHash>
#include <QString>

#include <cstdint>

namespace orvane {

class TAfficheurTrace : public TObjetInterfacable, public IAfficheurTrace {
 public:
  TAfficheurTrace() : TObjetInterfacable(true) {}

  void Afficher(const QString& entete, const QString& texte, const QString& cle, bool comparer, uint8_t mode) override;
  void Oublier(const QString& cle) override;
  void Suspendre() override { ++FSuspensions; }
  // Lowers the count, which stops at 0: one Reprendre too many asserts and
  // leaves the viewer showing.
  void Reprendre() override;

 protected:
  // Shows the text by the mode (never called with mode 0); precedent: the
  // text recorded before under the key when comparing, else empty.
  virtual void AfficherTrace(const QString& entete, const QString& texte, const QString& precedent, uint8_t mode) = 0;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QHash<QString, QString> FTraces;
  int32_t FSuspensions = 0;
};

}  // namespace orvane
