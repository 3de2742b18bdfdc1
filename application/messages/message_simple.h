// Simple messages: the one service through which any code tells the user
// something or asks a yes/no question, without knowing what shows it. The
// graphical application registers a stack of message services under
// IPileGestionMessageSimple; the top of the stack answers. Programs without
// windows register none: then nothing is shown (written on the standard
// error when the display is absent, AffichageAbsent) and every routine
// answers 6 (kResultatOui), so that a question is taken as confirmed.
//
//   if (DemanderConfirmation(u"Continuer ?"_qs, titre) == kResultatOui) ...
//   AfficherInformation(u"<b>Fait</b>"_qs, QString(), kOptionMessageHTML);
//
// Main thread only: called from another thread, the routines show nothing
// and answer their fixed result (6, a question included); each such call is
// traced with its title and text (category orvane.application.messages).
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>
#include <vector>

class QObject;

namespace orvane {

class IResultat;
class TDictionnaireExtensions;

// Modal results, as the dialogs return them.
inline constexpr int32_t kResultatOk = 1;
inline constexpr int32_t kResultatAnnuler = 2;
inline constexpr int32_t kResultatOui = 6;
inline constexpr int32_t kResultatNon = 7;

// The kind of a message (one byte); any value not named here gives a
// general box with a title and the buttons asked.
using TypeMessageSimple = uint8_t;
// An information message: the title as a bold first line, only a close button.
inline constexpr TypeMessageSimple tmsInformation = 0;
// A question with the buttons asked (yes and no for DemanderConfirmation).
inline constexpr TypeMessageSimple tmsConfirmation = 1;
// A general box (also every value past 4).
inline constexpr TypeMessageSimple tmsGeneral = 2;
// A plain message, shown as information.
inline constexpr TypeMessageSimple tmsMessage = 3;
// An information sheet: a titled box with a close button.
inline constexpr TypeMessageSimple tmsFiche = 4;

// The buttons of a message, as bits of a 16-bit set. Bit 3 gives OK when the
// set is exactly Annuler and OK (kBoutonsValiderAnnuler), Fermer otherwise;
// bit 5 and the bits from 8 on give no button. Information boxes (kinds 0
// and 3) always have only their close button.
using TypeBoutonsMessage = uint16_t;
inline constexpr TypeBoutonsMessage kBoutonMessageOui = 1u << 0;
inline constexpr TypeBoutonsMessage kBoutonMessageNon = 1u << 1;
inline constexpr TypeBoutonsMessage kBoutonMessageAnnuler = 1u << 2;
inline constexpr TypeBoutonsMessage kBoutonMessageOk = 1u << 3;
inline constexpr TypeBoutonsMessage kBoutonMessageReessayer = 1u << 4;
inline constexpr TypeBoutonsMessage kBoutonMessageOuiPourTous = 1u << 6;
inline constexpr TypeBoutonsMessage kBoutonMessageNonPourTous = 1u << 7;
inline constexpr TypeBoutonsMessage kBoutonsValiderAnnuler = kBoutonMessageAnnuler | kBoutonMessageOk;

// When a box without content is shown: 0 the kind's own way, 1 at once, 2 queued.
inline constexpr uint8_t kModaliteParDefaut = 0;
inline constexpr uint8_t kModaliteImmediate = 1;
inline constexpr uint8_t kModaliteDifferee = 2;

// The options of a message (one byte): bit 0, the text is HTML (a subset,
// loading nothing from outside); without it the text is shown as it is.
inline constexpr uint8_t kOptionMessageHTML = 1u << 0;

class IGestionMessageSimple : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionMessageSimple, IInterface, "{EA0808FA-1677-44C4-83C8-C5A7B6E6B68E}")
  // Shows the message (when afficher) and answers the modal result; without
  // afficher answers at once 6, or 1 for kinds 3 and 4. A content control (a
  // widget, given as its QObject; may be null) replaces the text and is given
  // back to its parent afterwards. ajusterLargeur fits the box's width to the
  // text's lines; attendre waits for the box to close.
  virtual int32_t MessageSimple(bool afficher, const QString& texte, const QString& titre, TypeMessageSimple type,
                                TypeBoutonsMessage boutons, QObject* contenu, bool ajusterLargeur, bool attendre,
                                uint8_t modalite, uint8_t options) = 0;
  // A message whose box closes by itself after the delay (milliseconds; 0:
  // it stays) when nobody answered.
  virtual int32_t MessageAvecDelai(const QString& texte, const QString& titre, int32_t delai, TypeMessageSimple type,
                                   TypeBoutonsMessage boutons, bool attendre, uint8_t modalite, uint8_t options) = 0;
  // The integer the service was created with (0 for the stack).
  virtual int32_t Parametre() = 0;
};

// A stack of message services: the top one answers. Empty, it shows nothing
// and answers 6 to a message and 0 to a message with a delay.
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

  int32_t MessageSimple(bool afficher, const QString& texte, const QString& titre, TypeMessageSimple type,
                        TypeBoutonsMessage boutons, QObject* contenu, bool ajusterLargeur, bool attendre,
                        uint8_t modalite, uint8_t options) override;
  int32_t MessageAvecDelai(const QString& texte, const QString& titre, int32_t delai, TypeMessageSimple type,
                           TypeBoutonsMessage boutons, bool attendre, uint8_t modalite, uint8_t options) override;
  int32_t Parametre() override { return 0; }
  void Empiler(IGestionMessageSimple* service) override;
  IPtr<IGestionMessageSimple> Depiler() override;
  int32_t Nombre() override { return static_cast<int32_t>(FServices.size()); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The top service, kept alive for the call even when it is taken off meanwhile.
  IPtr<IGestionMessageSimple> Haut() const;

  std::vector<IPtr<IGestionMessageSimple>> FServices;
};

// The stack registered in the registry (the application-wide one when none
// is given); null when none is or when called off the main thread.
IPtr<IPileGestionMessageSimple> GestionMessageSimpleCourante(TDictionnaireExtensions* dictionnaire = nullptr);

// The first operation of the current service; 6 when there is none.
int32_t MessageSimple(bool afficher, const QString& texte, const QString& titre, TypeMessageSimple type,
                      TypeBoutonsMessage boutons, QObject* contenu, bool ajusterLargeur, bool attendre,
                      uint8_t modalite, uint8_t options, TDictionnaireExtensions* dictionnaire = nullptr);
// A self-closing message (the console passes 10000 ms, kind 3, buttons 8,
// modality 1); 6 when there is no service.
int32_t AfficherMessageAvecDelai(const QString& texte, const QString& titre, int32_t delai, TypeMessageSimple type,
                                 TypeBoutonsMessage boutons, bool attendre, uint8_t modalite, uint8_t options,
                                 TDictionnaireExtensions* dictionnaire = nullptr);

// The fixed forms: shown at once, waited for, no content, no fitting.
// An information message (kind 0, close button); an empty title shows none.
int32_t AfficherInformation(const QString& texte, const QString& titre, uint8_t options = 0,
                            TDictionnaireExtensions* dictionnaire = nullptr);
// A yes/no question (kind 1); 6 (kResultatOui) confirms.
int32_t DemanderConfirmation(const QString& texte, const QString& titre, uint8_t options = 0,
                             TDictionnaireExtensions* dictionnaire = nullptr);
// A plain message without title (kind 3, close button).
int32_t AfficherMessage(const QString& texte, uint8_t options = 0, TDictionnaireExtensions* dictionnaire = nullptr);
// A plain message with a title (kind 3, close button).
int32_t AfficherMessageAvecTitre(const QString& texte, const QString& titre, uint8_t options = 0,
                                 TDictionnaireExtensions* dictionnaire = nullptr);

// Shows an operation's result: its full text, as an information box for an
// error and a plain message otherwise, close button only, waited for. When
// laisserAfficher, a result that shows itself (AffichageAutonome) is left to
// it and 1 is answered without a box. A nil result shows nothing and answers 1.
int32_t AfficherResultat(IResultat* resultat, const QString& titre, bool laisserAfficher = true,
                         uint8_t modalite = kModaliteParDefaut, bool ajusterLargeur = false,
                         TDictionnaireExtensions* dictionnaire = nullptr);

}  // namespace orvane
