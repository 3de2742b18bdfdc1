// The program's message service: every simple message and yes/no question
// of the system is shown by it, as a modal message box owned by the form
// that is to own dialogs (the active window). On a platform without a
// screen (Qt's offscreen platform) nothing can be answered: the message is
// written to the standard error instead and the box's default answer is
// given at once, so that nothing waits.
//
//   IPtr<IGestionMessageSimple> s = Creer<TGestionMessageSimpleSkin>(1);
//   s->MessageSimple(texte, titre, tmsConfirmation);   // kResultatOui or kResultatNon
//
// Main thread only.
#pragma once

#include "application/message_simple.h"
#include "foundation/base/objet_interfacable.h"

#include <cstdint>

namespace orvane {

class TGestionMessageSimpleSkin : public TObjetInterfacable, public IGestionMessageSimple {
 public:
  // Frees itself at its last release.
  explicit TGestionMessageSimpleSkin(int32_t parametre);

  int32_t MessageSimple(const QString& texte, const QString& titre, TypeMessageSimple type) override;
  int32_t Parametre() const { return FParametre; }

  // The answer given without a screen: OK for a message, yes for a question.
  static int32_t ReponseParDefaut(TypeMessageSimple type);
  // True when no box can be shown (no screen).
  static bool SansEcran();

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t FParametre;
};

}  // namespace orvane
