/*
 * Builds one name that serves both as the base of the lock places and as the message warning a
 * running instance. Places are claimed by trying the numbered locks in turn, and the first one
 * obtained stays in FSemaphore until the object goes. ControlerInstances ties the two together:
 * when no place can be had, it prepares the user's text and may broadcast the message.
 */
#include "foundation/systeme/instances_application.h"

#include "foundation/base/format.h"
#include "foundation/systeme/messages_inter_processus.h"
#include "platform/dossiers/socket_controle.h"
#include "platform/dossiers/verrous_instances.h"

#include <cerrno>

namespace orvane {

namespace {

// A place that cannot be had because another holder has it, or because its
// lock belongs to someone who keeps us out.
bool PlacePrise(int erreur) { return erreur == EWOULDBLOCK || erreur == EACCES; }

}  // namespace

TGestionInstancesApplication::TGestionInstancesApplication(IInformationApplication* identite, bool global,
                                                           int32_t nombreNumerosVersion, const QString& suffixe)
    : TObjetInterfacable(true) {
  QString application;
  QString version;
  QString pays;
  // Without an identity the three parts stay empty, so the name is reduced to the prefix and
  // suffixe, and objects built that way with the same suffix compete for the same places.
  if (identite) {
    application = identite->Nom();
    version = TypeVersion(identite->Version(), nombreNumerosVersion).EnChaine(u"."_qs);
    pays = CodePays(identite->Pays());
  }
  FNom = (global ? u"Global"_qs : u"Local"_qs) + u'\\' + Format(u"%s%s%s", {application, version, pays}) + suffixe;
  FMessage = plateforme::EnregistrerMessage(FNom);
}

bool TGestionInstancesApplication::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionInstancesApplication>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// With FNom "Local\X", places 1, 2 and 3 are "Local\X", "Local\X2" and "Local\X3".
QString TGestionInstancesApplication::NomPlace(int32_t i) const { return i > 1 ? FNom + QString::number(i) : FNom; }

bool TGestionInstancesApplication::PrendrePlace(int32_t nombreMax) {
  if (FSemaphore) return true;
  for (int32_t i = 1; i <= nombreMax; ++i) {
    // A refusal of whatever kind moves on to the next place; with nombreMax at 0 or less no lock
    // is tried and the answer is false.
    FSemaphore.Reinitialiser(plateforme::PrendreVerrouNomme(NomPlace(i)));
    if (FSemaphore) return true;
  }
  return false;
}

bool TGestionInstancesApplication::ControlerInstances(int32_t nombreMax, QString& message, bool avertir) {
  message.clear();
  if (PrendrePlace(nombreMax)) return true;
  message = nombreMax == 1 ? SInstanceUniqueSurPoste.Charger() : Format(SInstancesLimiteesSurPoste, {nombreMax});
  // Zero means the message could not be registered, so there is nothing to broadcast.
  if (avertir && FMessage != 0) DiffuserMessageInterProcessus(FMessage, true);
  return false;
}

bool TGestionInstancesApplication::AutreInstanceLancee(int32_t nombreMax) {
  for (int32_t i = 1; i <= nombreMax; ++i) {
    // The lock is only a probe, released at the end of each turn. errno is read straight after the
    // attempt, before another call can change it, and a failure other than a taken place does not
    // count as an instance.
    const plateforme::TypeVerrouNomme place(plateforme::PrendreVerrouNomme(NomPlace(i)));
    if (!place && PlacePrise(errno)) {
      return true;
    }
  }
  return false;
}

}  // namespace orvane
