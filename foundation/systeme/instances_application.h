// The limit on how many instances of one application run at once on the
// machine (or in the user's session): instance i holds the place named
// after the application, its version, its distribution country and a
// suffix, followed by i when i > 1, and keeps it until it ends. A place is
// freed whenever its holder ends, however it ends. The console checks the
// limit at start-up:
//
//   IPtr<IGestionInstancesApplication> instances =
//       Creer<TGestionInstancesApplication>(identite, false, 4, u"LOCAL"_qs);
//   QString message;
//   if (!instances->ControlerInstances(1, message, true)) ... show message and leave
//
// The places are lock files (platform/dossiers/verrous_instances.h); the warning to
// the running instance is a message between instances
// (messages_inter_processus.h). The operations never raise. One thread at a
// time, like every interfaced object.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/handle_objet.h"
#include "platform/dossiers/verrous_instances.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SInstanceUniqueSurPoste, "Cette application ne peut être lancée qu'une seule fois sur ce poste.");
OV_TEXTE_RESSOURCE(SInstancesLimiteesSurPoste, "Cette application ne peut être lancée que %d fois sur ce poste.");

class IGestionInstancesApplication : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionInstancesApplication, IInterface, "{F8D63F24-72CB-4558-9E87-E9A09D0FEA02}")
  // The base name of the places and of the message.
  virtual QString GetNom() = 0;
  // The message registered under the name.
  virtual uint32_t GetMessage() = 0;
  // Takes the first free place among the first nombreMax; false when all
  // are taken. True at once when this object already holds a place.
  virtual bool PrendrePlace(int32_t nombreMax) = 0;
  // PrendrePlace; when it fails, false with the message of the limit and,
  // when avertir, the message of the name broadcast to the other instances
  // with the caller's session.
  virtual bool ControlerInstances(int32_t nombreMax, QString& message, bool avertir) = 0;
  // True when one of the first nombreMax places is taken (nothing is held).
  virtual bool AutreInstanceLancee(int32_t nombreMax) = 0;
};

class TGestionInstancesApplication : public TObjetInterfacable, public IGestionInstancesApplication {
 public:
  // Frees itself at its last release. The name is "Global\" or "Local\"
  // followed by the application's name, its version cut to
  // nombreNumerosVersion numbers joined by ".", the country's two-letter
  // code, then suffixe.
  TGestionInstancesApplication(IInformationApplication* identite, bool global, int32_t nombreNumerosVersion,
                               const QString& suffixe);

  QString GetNom() override { return FNom; }
  uint32_t GetMessage() override { return FMessage; }
  bool PrendrePlace(int32_t nombreMax) override;
  bool ControlerInstances(int32_t nombreMax, QString& message, bool avertir) override;
  bool AutreInstanceLancee(int32_t nombreMax) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The name of place i (from 1).
  QString NomPlace(int32_t i) const;

  QString FNom;
  uint32_t FMessage = 0;
  // The place held, freed with the object.
  plateforme::TypeVerrouNomme FSemaphore;
};

}  // namespace orvane
