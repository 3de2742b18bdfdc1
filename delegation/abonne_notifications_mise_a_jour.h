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
  // The copy was checked; aMettreAJour: it changed.
  virtual void SurReponseFichierMetadata(bool aMettreAJour) = 0;
  // The check failed.
  virtual void SurErreurFichierMetadata() = 0;

 protected:
  ~IReceveurMiseAJourMetadata() = default;
};

class TAbonneNotificationsMiseAJour : public TObjetInterfacable, public INotifMiseAJourFichier {
 public:
  // receveur: the owning parameter set, not counted.
  explicit TAbonneNotificationsMiseAJour(IReceveurMiseAJourMetadata* receveur)
      : TObjetInterfacable(true), FReceveur(receveur) {}

  // Passed on for the set's own identifier only.
  void SurReponse(const TGUID& identifiant, bool aMettreAJour) override;
  void SurErreur(const TGUID& identifiant, const QString& message) override;
  // The receiver goes: later notices are ignored.
  void Detacher() { FReceveur = nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IReceveurMiseAJourMetadata* FReceveur;
};

// The subscriber of receveur, subscribed to the manager when there is one,
// and the copy registered (EnregistrerFichierMetadata): what the parameter
// sets' constructors do.
IPtr<TAbonneNotificationsMiseAJour> AbonnerCopieMetadata(IReceveurMiseAJourMetadata* receveur,
                                                         IGestionnaireMiseAjourFichiers* gestionnaire,
                                                         IFournisseurEmplacementMetadata* fournisseurEmplacement,
                                                         const TGUID& id, const QString& formatFichier);
// Unsubscribes abonne and detaches it from its receiver: what the
// parameter sets' destructors do.
void DesabonnerCopieMetadata(IGestionnaireMiseAjourFichiers* gestionnaire, TAbonneNotificationsMiseAJour* abonne);
// The manager's answer about the copy of id: fichier becomes the copy's
// path; true when the copy is to be read (a first path, or a changed copy).
bool CopieMetadataARelire(IGestionnaireMiseAjourFichiers* gestionnaire, const TGUID& id, bool aMettreAJour,
                          QString& fichier);

// Registers the metadata copy of the set id with the manager: the file
// named formatFichier with the braced id, in the provider's location.
// Nothing without a provider; without a manager or for a null id, only
// the location is asked.
void EnregistrerFichierMetadata(IGestionnaireMiseAjourFichiers* gestionnaire,
                                IFournisseurEmplacementMetadata* fournisseurEmplacement, const TGUID& id,
                                const QString& formatFichier);

// A new metadata address url for the copy of id: with a manager, a
// non-empty address is handed to it and fetched now (statut becomes
// scs_EnCours), an empty one leaves the copy without address.
void ChangerAdresseMetadata(IGestionnaireMiseAjourFichiers* gestionnaire, const TGUID& id, const QString& url,
                            TypeStatutContactServeur& statut);

// The copy of id fetched again from url: its path with a manager and a
// non-empty address, empty otherwise.
QString RafraichirCopieMetadata(IGestionnaireMiseAjourFichiers* gestionnaire, const TGUID& id, const QString& url);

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
