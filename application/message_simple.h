// Simple messages: the one service through which any code tells the user
// something or asks a yes/no question, without knowing what shows it. The
// graphical application registers a stack of message services under
// IPileGestionMessageSimple; the top of the stack answers. Programs without
// windows register none: then nothing is shown and every question is
// answered yes.
//
//   if (DemanderConfirmation(u"Continuer ?"_qs, titre) == kResultatOui) ...
//   AfficherInformation(texte, QString());
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class TDictionnaireExtensions;

// Modal results, as the dialogs return them.
inline constexpr int32_t kResultatOk = 1;
inline constexpr int32_t kResultatAnnuler = 2;
inline constexpr int32_t kResultatOui = 6;
inline constexpr int32_t kResultatNon = 7;

// What a message asks of the user.
enum TypeMessageSimple : uint8_t {
  // A plain message with an OK button.
  tmsMessage = 0,
  // An information message with an OK button.
  tmsInformation = 1,
  // A yes/no question.
  tmsConfirmation = 2,
};

class IGestionMessageSimple : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionMessageSimple, IInterface, "{EA0808FA-1677-44C4-83C8-C5A7B6E6B68E}")
  // Shows the message modally and answers the modal result.
  virtual int32_t MessageSimple(const QString& texte, const QString& titre, TypeMessageSimple type) = 0;
};

// A stack of message services: the top one answers. Empty, it shows nothing
// and answers yes.
class IPileGestionMessageSimple : public IGestionMessageSimple {
 public:
  OV_INTERFACE(IPileGestionMessageSimple, IGestionMessageSimple, "{14D6721D-98EB-431A-AE2A-FBA1A83AA75E}")
  virtual void Empiler(IGestionMessageSimple* service) = 0;
  // Takes the top service off and answers it; none when empty.
  virtual IPtr<IGestionMessageSimple> Depiler() = 0;
  virtual int32_t Nombre() = 0;
};

// Frees itself at its last release; holds a counted reference to each service.
class TPileGestionMessageSimple : public TObjetInterfacable, public IPileGestionMessageSimple {
 public:
  // The initial service, when given, is the bottom of the stack.
  explicit TPileGestionMessageSimple(IGestionMessageSimple* initial = nullptr);

  int32_t MessageSimple(const QString& texte, const QString& titre, TypeMessageSimple type) override;
  void Empiler(IGestionMessageSimple* service) override;
  IPtr<IGestionMessageSimple> Depiler() override;
  int32_t Nombre() override { return static_cast<int32_t>(FServices.size()); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  std::vector<IPtr<IGestionMessageSimple>> FServices;
};

// The message through the stack registered in the registry (the
// application-wide one when none is given); kResultatOui when none is registered.
int32_t MessageSimple(const QString& texte, const QString& titre, TypeMessageSimple type,
                      TDictionnaireExtensions* dictionnaire = nullptr);
// A yes/no question; kResultatOui means yes.
int32_t DemanderConfirmation(const QString& texte, const QString& titre, TDictionnaireExtensions* dictionnaire = nullptr);
// An information message with OK.
int32_t AfficherInformation(const QString& texte, const QString& titre, TDictionnaireExtensions* dictionnaire = nullptr);
// A message without title with OK.
int32_t AfficherMessage(const QString& texte, TDictionnaireExtensions* dictionnaire = nullptr);

}  // namespace orvane
