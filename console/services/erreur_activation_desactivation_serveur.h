// The family of refusals that a data server raises when it is asked to put
// its base into service or to take it out (EErreurActivationDesactivationServeur
// and its 24 descendants). They come from the server as serialisable
// exceptions: the message and the title (FTitre) are the server's, shown as
// they come. Each class says how the console handles it: shown, or the
// request relaxed and asked again, or a page named to show afterwards.
//
//   TypeContexteActivation contexte{true, true};
//   QString page = u"PARAMETRESCONNEXION"_qs;
//   try { service->MettreEnService(contexte); }
//   catch (const EErreurActivationServeur& e) { if (e.GererErreur(contexte, page)) ...; }
//
// DeclarerMetaInfosErreursActivationServeur declares every class to the
// serialisation catalogue, so that they can be read. Main thread only (the
// handlers show messages).
#pragma once

#include "contrats/decompte_sessions.h"
#include "contrats/publication_serveur_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "serialisation/metadata/exceptions_serialisables.h"

#include <QString>

#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SUnUtilisateurConnecte, "Un utilisateur est connecté.");
OV_TEXTE_RESSOURCE(SUtilisateursConnectes, "%d utilisateurs sont connectés.");
OV_TEXTE_RESSOURCE(SBasePublieeSurInternet, "La base est publiée sur Internet avec %s.");
OV_TEXTE_RESSOURCE(SApplicationsConnectees, "%0:d %1:s sont connectés.");
OV_TEXTE_RESSOURCE(SUnRelaisConnecte, "Un %s est connecté.");
OV_TEXTE_RESSOURCE(SConfirmerArretRelais, "Confirmez-vous l'arrêt du relais ?");
OV_TEXTE_RESSOURCE(SConfirmerArretServeur, "Confirmez-vous l'arrêt du serveur ?");

// The pages that a handler may name.
inline constexpr char16_t kPageSauvegardeEtArchivage[] = u"SAUVEGARDEETARCHIVAGE";
inline constexpr char16_t kPageDeleguerAuthentification[] = u"DELEGUERAUTHENTIFICATION";

// The root of the family: the message, then the title and whether the
// refusal is recoverable.
class EErreurActivationDesactivationServeur : public EExceptionSerialisable {
  OV_EXCEPTION_SERIALISABLE(EErreurActivationDesactivationServeur, EExceptionSerialisable,
                            "EERREURACTIVATIONDESACTIVATIONSERVEUR")
  EErreurActivationDesactivationServeur() = default;
  EErreurActivationDesactivationServeur(const QString& message, const QString& titre, bool recuperable)
      : EExceptionSerialisable(message), FTitre(titre), FRecuperable(recuperable) {}

  // The message, the title (a string), then the recoverable flag (a Boolean).
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // The message under the title (kind 3, OK); a program running as a system
  // service shows a message that closes by itself after 10 s instead.
  void AfficherMessageDErreur() const;

  QString FTitre;
  bool FRecuperable = false;
};

// A refusal to put the base into service.
class EErreurActivationServeur : public EErreurActivationDesactivationServeur {
  OV_EXCEPTION_SERIALISABLE(EErreurActivationServeur, EErreurActivationDesactivationServeur, "EERREURACTIVATIONSERVEUR")
  using EErreurActivationDesactivationServeur::EErreurActivationDesactivationServeur;

  // Handles the refusal: true asks the caller to call again with the
  // context as changed; page may name the page to show afterwards. Here:
  // shown unless recoverable, false.
  virtual bool GererErreur(TypeContexteActivation& contexte, QString& page) const;
};

// A refusal to take the base out of service.
class EErreurDesactivationServeur : public EErreurActivationDesactivationServeur {
  OV_EXCEPTION_SERIALISABLE(EErreurDesactivationServeur, EErreurActivationDesactivationServeur,
                            "EERREURDESACTIVATIONSERVEUR")
  using EErreurActivationDesactivationServeur::EErreurActivationDesactivationServeur;

  // As for activation: shown unless recoverable, false.
  virtual bool GererErreur(TypeContexteDesactivation& contexte, QString& page) const;
};

OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurRecuperableActivationServeur, EErreurActivationServeur,
                                   "EERREURRECUPERABLEACTIVATIONSERVEUR");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurNonRecuperableActivationServeur, EErreurActivationServeur,
                                   "EERREURNONRECUPERABLEACTIVATIONSERVEUR");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurRecuperableDesactivationServeur, EErreurDesactivationServeur,
                                   "EERREURRECUPERABLEDESACTIVATIONSERVEUR");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurNonRecuperableDesactivationServeur, EErreurDesactivationServeur,
                                   "EERREURNONRECUPERABLEDESACTIVATIONSERVEUR");

// The base file lies where the server advises against serving it: shown,
// then asked again without that check.
class EErreurMiseEnServiceEmplacementBaseInaproprie : public EErreurRecuperableActivationServeur {
  OV_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceEmplacementBaseInaproprie, EErreurRecuperableActivationServeur,
                            "EERREURMISEENSERVICEEMPLACEMENTBASEINAPROPRIE")
  EErreurMiseEnServiceEmplacementBaseInaproprie() = default;
  EErreurMiseEnServiceEmplacementBaseInaproprie(const QString& message, const QString& titre, bool recuperable,
                                                const QString& nomBase, bool disqueReseau)
      : EErreurRecuperableActivationServeur(message, titre, recuperable),
        FNomBase(nomBase),
        FDisqueReseau(disqueReseau) {}

  // The base's fields, then the base's name and the network-drive flag.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Shown; VerifierEmplacementBase cleared; true.
  bool GererErreur(TypeContexteActivation& contexte, QString& page) const override;

  QString FNomBase;
  bool FDisqueReseau = false;
};

// Wrong backup or archive settings: the base handling, then the backup page.
class EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage : public EErreurNonRecuperableActivationServeur {
  OV_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage,
                            EErreurNonRecuperableActivationServeur,
                            "EERREURMISEENSERVICEMAUVAISPARAMERTESSAUVEGARDEARCHIVAGE")
  using EErreurNonRecuperableActivationServeur::EErreurNonRecuperableActivationServeur;
  bool GererErreur(TypeContexteActivation& contexte, QString& page) const override;
};

OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceEmplacementSauvegardeEnLectureSeule,
                                   EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage,
                                   "EERREURMISEENSERVICEEMPLACEMENTSAUVEGARDEENLECTURESEULE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceEmplacementArchivageEnLectureSeule,
                                   EErreurMiseEnServiceMauvaisParamertesSauvegardeArchivage,
                                   "EERREURMISEENSERVICEEMPLACEMENTARCHIVAGEENLECTURESEULE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceBaseNonChargee, EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICEBASENONCHARGEE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceFichierInaccessible, EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICEFICHIERINACCESSIBLE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceBaseNonSauvee, EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICEBASENONSAUVEE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceFichiersBaseInvalides, EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICEFICHIERSBASEINVALIDES");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceFormatFichierInconnu, EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICEFORMATFICHIERINCONNU");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceArchiveOuverte, EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICEARCHIVEOUVERTE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceMdPAdminNonValide, EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICEMDPADMINNONVALIDE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceServiceNTPresent, EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICESERVICENTPRESENT");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceServeurDonneesSansNomPublie,
                                   EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICESERVEURDONNEESSANSNOMPUBLIE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceParametresSecuriteIncorrects,
                                   EErreurNonRecuperableActivationServeur,
                                   "EERREURMISEENSERVICEPARAMETRESSECURITEINCORRECTS");

// Wrong delegation settings: the base handling, then the delegation page.
class EErreurMiseEnServiceParametresDelegationsIncorrects : public EErreurNonRecuperableActivationServeur {
  OV_EXCEPTION_SERIALISABLE(EErreurMiseEnServiceParametresDelegationsIncorrects, EErreurNonRecuperableActivationServeur,
                            "EERREURMISEENSERVICEPARAMETRESDELEGATIONSINCORRECTS")
  using EErreurNonRecuperableActivationServeur::EErreurNonRecuperableActivationServeur;
  bool GererErreur(TypeContexteActivation& contexte, QString& page) const override;
};

OV_DECLARER_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientEnModeExclusif,
                                   EErreurNonRecuperableDesactivationServeur,
                                   "EERREURARRETMISEENSERVICECLIENTENMODEEXCLUSIF");

// Clients are connected: the question of the message under the title; yes
// asks again without the check of clients.
class EErreurArretMiseEnServiceClientsConnectes : public EErreurRecuperableDesactivationServeur {
  OV_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientsConnectes, EErreurRecuperableDesactivationServeur,
                            "EERREURARRETMISEENSERVICECLIENTSCONNECTES")
  EErreurArretMiseEnServiceClientsConnectes() = default;
  EErreurArretMiseEnServiceClientsConnectes(const QString& message, const QString& titre, bool recuperable,
                                            const QString& nomServeurDonnees, const TypeDecompteSessions& decompte)
      : EErreurRecuperableDesactivationServeur(message, titre, recuperable),
        FNomServeurDonnees(nomServeurDonnees),
        FDecompteSessions(decompte) {}

  // The base's fields, the data server's name, then five counts (heavy
  // clients, HTTP servers, web services, relays, servers): the count of
  // data-exchange clients does not travel and reads as 0.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  bool GererErreur(TypeContexteDesactivation& contexte, QString& page) const override;

  // The title and message that a server composes for this refusal; empty
  // here (the server sends its own), given by the product family's variant.
  virtual QString TitreErreur() const { return QString(); }
  virtual QString MessageErreur() const { return QString(); }

  QString FNomServeurDonnees;
  TypeDecompteSessions FDecompteSessions;
};

// The product family's variant, which composes its own message from the
// counts and the kind of the stopping application (which does not travel).
class EErreurArretMiseEnServiceClientsConnectesKel : public EErreurArretMiseEnServiceClientsConnectes {
  OV_EXCEPTION_SERIALISABLE(EErreurArretMiseEnServiceClientsConnectesKel, EErreurArretMiseEnServiceClientsConnectes,
                            "EERREURARRETMISEENSERVICECLIENTSCONNECTESKEL")
  using EErreurArretMiseEnServiceClientsConnectes::EErreurArretMiseEnServiceClientsConnectes;

  // Empty.
  QString TitreErreur() const override { return QString(); }
  // One line per kind of connected client (heavy clients, HTTP servers,
  // web services, relays; each ended by CR LF, none for a count of 0), the
  // applications named within the console's product, then the question
  // on the relay's or the server's stop.
  QString MessageErreur() const override;

  TypeGenreApplicationOrvane FGenreApplication = GAI_ServeurDonnees;
};

// Every class of the family, the root first, with its descriptor.
const std::vector<const TDescripteurClasseException*>& DescripteursErreursActivationServeur();
// Declares them all to the serialisation catalogue.
void DeclarerMetaInfosErreursActivationServeur();

}  // namespace orvane
