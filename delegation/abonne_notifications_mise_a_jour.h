// The subscriber through which a SAML 2 or WS-Federation parameter set hears
// its file manager (IGestionnaireMiseAjourFichiers) about its metadata copy,
// and the registration of that copy. The parameter set owns its subscriber
// and is its receiver (IReceveurMiseAJourMetadata); the subscriber passes on
// only the notices about the set's own identifier.
//
//   FAbonne = Creer<TAbonneNotificationsMiseAJour>(this);
//   if (FGestionnaireFichiers) FGestionnaireFichiers->Abonner(FAbonne.get());
//
// In the console no file manager exists: the subscriber is made and never
// called. Main thread only.
#pragma once

#include "delegation/gestionnaire_mise_a_jour_fichiers.h"
#include "delegation/metadata_delegation.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

namespace orvane {

// What a parameter set does with its file manager's notices.
class IReceveurMiseAJourMetadata {
 public:
  // The identifier under which the set's copy is registered.
  virtual TGUID IdentifiantFichierMetadata() = 0;
  // The copy was checked; AAMettreAJour: it changed.
  virtual void SurReponseFichierMetadata(bool AAMettreAJour) = 0;
  // The check failed.
  virtual void SurErreurFichierMetadata() = 0;

 protected:
  ~IReceveurMiseAJourMetadata() = default;
};

class TAbonneNotificationsMiseAJour : public TObjetInterfacable, public INotifMiseAJourFichier {
 public:
  // AReceveur: the owning parameter set, not counted.
  explicit TAbonneNotificationsMiseAJour(IReceveurMiseAJourMetadata* AReceveur)
      : TObjetInterfacable(true), FReceveur(AReceveur) {}

  // Passed on for the set's own identifier only.
  void SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) override;
  void SurErreur(const TGUID& AIdentifiant, const QString& AMessage) override;
  // The receiver goes: later notices are ignored.
  void Detacher() { FReceveur = nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IReceveurMiseAJourMetadata* FReceveur;
};

// The subscriber of AReceveur, subscribed to the manager when there is one,
// and the copy registered (EnregistrerFichierMetadata): what the parameter
// sets' constructors do.
IPtr<TAbonneNotificationsMiseAJour> AbonnerCopieMetadata(IReceveurMiseAJourMetadata* AReceveur,
                                                         IGestionnaireMiseAjourFichiers* AGestionnaire,
                                                         IFournisseurEmplacementMetadata* AFournisseurEmplacement,
                                                         const TGUID& AId, const QString& AFormatFichier);
// Unsubscribes AAbonne and detaches it from its receiver: what the
// parameter sets' destructors do.
void DesabonnerCopieMetadata(IGestionnaireMiseAjourFichiers* AGestionnaire, TAbonneNotificationsMiseAJour* AAbonne);
// The manager's answer about the copy of AId: AFichier becomes the copy's
// path; true when the copy is to be read (a first path, or a changed copy).
bool CopieMetadataARelire(IGestionnaireMiseAjourFichiers* AGestionnaire, const TGUID& AId, bool AAMettreAJour,
                          QString& AFichier);

// Registers the metadata copy of the set AId with the manager: the file
// named AFormatFichier with the braced AId, in the provider's location.
// Nothing without a provider; without a manager or for a null AId, only
// the location is asked.
void EnregistrerFichierMetadata(IGestionnaireMiseAjourFichiers* AGestionnaire,
                                IFournisseurEmplacementMetadata* AFournisseurEmplacement, const TGUID& AId,
                                const QString& AFormatFichier);

// A new metadata address AUrl for the copy of AId: with a manager, a
// non-empty address is handed to it and fetched now (AStatut becomes
// scs_EnCours), an empty one leaves the copy without address.
void ChangerAdresseMetadata(IGestionnaireMiseAjourFichiers* AGestionnaire, const TGUID& AId, const QString& AUrl,
                            TypeStatutContactServeur& AStatut);

// The copy of AId fetched again from AUrl: its path with a manager and a
// non-empty address, empty otherwise.
QString RafraichirCopieMetadata(IGestionnaireMiseAjourFichiers* AGestionnaire, const TGUID& AId, const QString& AUrl);

// The services that a class's instantiator hands to the sets it makes.
struct TServicesClasseMetadata {
  IPtr<IGestionnaireMiseAjourFichiers> GestionnaireFichiers;
  IPtr<IFournisseurEmplacementMetadata> FournisseurEmplacement;
};

// The class-wide services of Classe: made on first use, released at the
// early finalisation; nothing in the console assigns them.
template <class Classe>
class TServicesClasse : public TClasseFinalisable {
 public:
  static TServicesClasseMetadata& Instance() {
    if (!services_) {
      services_ = new TServicesClasseMetadata;
      Recenser<TServicesClasse>(cfFinalisationPrecoce);
    }
    return *services_;
  }
  static void Finaliser() {
    delete services_;
    services_ = nullptr;
  }

 private:
  static inline TServicesClasseMetadata* services_ = nullptr;
};

}  // namespace orvane
