// The wait that turns one asynchronous request of a server's file system
// into a blocking call. The wait object subscribes to the connection's
// multicast of IServiceNotifSystemeFichierADistance before the request
// leaves, keeps the first answer that repeats its call identifier, and
// waits through the application's wait (IAttente) until that answer, the
// application's end or a 45-second deadline. TClientSystemeFichierADistance
// runs that order for each request of the contract.
//
//   TClientSystemeFichierADistance client(proxy, multicast, cible);
//   TypeInfosServeur infos = client.GetInfosServeur();      // raises the server's message
//   client.CreerDossier(u"C:\\Data"_qs, u"Nouveau"_qs);
//
// Main thread only: answers arrive through the multicast, which the main
// thread serves while the wait pumps messages.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "communication/canaux/trames_messages.h"
#include "contrats/systeme_fichiers_distance_contrat.h"
#include "foundation/base/guid.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/source_compteur.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <span>

namespace orvane {

OV_TEXTE_RESSOURCE(SServeurTardeARepondre, "Le serveur tarde à répondre. Le traitement est annulé.");
OV_TEXTE_RESSOURCE(SFichierTropGrandPourLeServeur,
                   "Le fichier « %s » est trop volumineux pour être envoyé au serveur (%s au plus).");

OV_TEXTE_RESSOURCE(SServiceSystemeFichierNonDefini, "Le service du système de fichiers du serveur n'est pas défini.");
OV_TEXTE_RESSOURCE(SAucuneAttenteRecensee, "Aucun service d'attente n'est recensé.");

// How long a request waits for its answer (milliseconds).
inline constexpr int64_t kDelaiAttenteSystemeFichierADistance = 45000;
// The largest file content that travels: one message of the link, less
// room for the envelope around it.
inline constexpr int64_t kTailleMaxContenuFichierADistance = int64_t{kTailleMaxMessageParDefaut} - 64 * 1024;

class TAttenteSystemeFichierADistance : public TObjetInterfacable,
                                        public IConditionFinDAttente,
                                        public IServiceNotifSystemeFichierADistance {
 public:
  // Unsubscribes the wait object, then frees it.
  struct Liberateur {
    void operator()(TAttenteSystemeFichierADistance* attente) const;
  };
  using TPtr = std::unique_ptr<TAttenteSystemeFichierADistance, Liberateur>;

  // A wait object subscribed to the multicast at once, owned by the caller
  // (not by its references): the pointer's end unsubscribes and frees it.
  // attente: the wait to run (none: the application's, from the registry).
  static TPtr Creer(const TGUID& idAppel, IInvocateurMultiple* multicast, IAttente* attente = nullptr,
                    TSourceCompteur source = SourceCompteurSysteme());

  TAttenteSystemeFichierADistance(const TGUID& idAppel, IInvocateurMultiple* multicast, IAttente* attente,
                                  TSourceCompteur source);

  const TGUID& IdAppel() const { return FIdAppel; }
  bool EstTermine() const { return FTermine; }

  // Waits for the answer with the hourglass cursor; raises Exception with
  // the error text (the server's message, the time-out, the application's
  // end) when the wait ended in error. The cursor is restored in any case.
  void Attendre();
  TypeInfosServeur AttendreInfosServeur();
  TDisqueOuPartageDynArray AttendrePartagesMemorises();
  TFichierOuRepertoireDynArray AttendreRepertoiresEtFichiers();
  QStringList AttendreRepertoiresFils();
  bool AttendreCheminAccessible();
  // False with the server's error text; true with an empty text.
  bool AttendreDroitEcriture(QString& texteErreur);
  QByteArray AttendreContenuFichier();
  bool AttendreEnregistrement();

  // IConditionFinDAttente: finished; else the application's end or the
  // deadline finishes it with their error text.
  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;

  // The requests are ignored; the answers with the call identifier are
  // kept, the first one only.
  void GetInfosServeurAsync(const QString&, const TGUID&) override {}
  void SurReponseInfosServeurAsync(const TGUID& identifiantAppel, const QString& nomUtilisateur,
                                   const QString& nomDomaine, const QString& nomMachineServeur,
                                   const TDisqueOuPartageDynArray& disquesLocaux,
                                   const TDisqueOuPartageDynArray& partagesMemorises) override;
  void GetPartageMemorisesAsync(const QString&, const TGUID&) override {}
  void SurReponsePartageMemorisesAsync(const TGUID& identifiantAppel,
                                       const TDisqueOuPartageDynArray& disqueOuPartageDynArray) override;
  void EstUnCheminAccessibleAsync(const QString&, const TGUID&, const QString&, bool, bool) override {}
  void SurReponseEstUnCheminAccessibleAsync(const TGUID& identifiantAppel, bool cheminAccessible) override;
  void TesterDroitEcritureFichierAsync(const QString&, const TGUID&, const QString&) override {}
  void SurReponseTestDroitEcritureFichierAsync(const TGUID& identifiantAppel, bool droitEcritureOK,
                                               const QString& texteErreur) override;
  void GetRepertoiresFilsAsync(const QString&, const TGUID&, const QString&, bool) override {}
  void SurReponseRepertoiresFilsAsync(const TGUID& identifiantAppel, std::span<const QString> repertoiresFils) override;
  void GetRepertoiresEtFichiersAsync(const QString&, const TGUID&, const QString&, std::span<const QString>,
                                     bool) override {}
  void SurReponseRepertoiresEtFichiersAsync(const TGUID& identifiantAppel,
                                            const TFichierOuRepertoireDynArray& repertoiresEtFichiers) override;
  void CreerDossierAsync(const QString&, const TGUID&, const QString&, const QString&) override {}
  void SurReponseCreerDossierAsync(const TGUID& identifiantAppel) override;
  void RenommerDossierAsync(const QString&, const TGUID&, const QString&, const QString&, const QString&) override {}
  void SurReponseRenommerDossierAsync(const TGUID& identifiantAppel) override;
  void DeclarerPartageAsync(const QString&, const TGUID&, const QString&) override {}
  void SurReponseDeclarerPartageAsync(const TGUID& identifiantAppel) override;
  void SupprimerDeclarationPartageAsync(const QString&, const TGUID&, const QString&) override {}
  void SurReponseSupprimerDeclarationPartageAsync(const TGUID& identifiantAppel) override;
  void RecupererContenuFichierAsync(const QString&, const TGUID&, const QString&) override {}
  void SurReponseRecupererContenuFichierAsync(const TGUID& identifiantAppel, const TBytes& contenu) override;
  void EnregistrerContenuFichierAsync(const QString&, const TGUID&, const QString&, const TBytes&) override {}
  void SurReponseEnregistrerContenuFichierAsync(const TGUID& identifiantAppel, bool estEnregistre) override;
  void SurException(const TGUID& identifiantAppel, const QString& message) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // True (and the wait finished) for the first answer of the call.
  bool Accepter(const TGUID& idAppel);

  IPtr<IInvocateurMultiple> FMulticast;
  TGUID FIdAppel;
  bool FTermine = false;
  int64_t FEcheance = 0;
  QString FErreur;
  TypeInfosServeur FInfosServeur;
  QStringList FRepertoiresFils;
  TFichierOuRepertoireDynArray FRepertoiresEtFichiers;
  bool FCheminAccessible = false;
  QByteArray FContenuFichier;
  bool FEnregistre = false;
  bool FDroitEcriture = false;
  QString FErreurDroitEcriture;
  IPtr<IAttente> FAttente;
  TSourceCompteur FSource;
};

// The requests of a server's file system as blocking calls, each in the
// same order: a new call identifier, the wait object subscribed, the
// request sent with the target, the wait, the wait object freed (also when
// the wait raised). Every error comes out as an exception with its text.
class TClientSystemeFichierADistance {
 public:
  TClientSystemeFichierADistance() = default;
  // attente and source: as the wait object's (tests give theirs).
  TClientSystemeFichierADistance(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast,
                                 const QString& cible, IAttente* attente = nullptr,
                                 TSourceCompteur source = SourceCompteurSysteme());

  bool EstDefini() const { return FProxy && FMulticast; }
  const QString& Cible() const { return FCible; }

  TypeInfosServeur GetInfosServeur();
  TDisqueOuPartageDynArray GetPartagesMemorises();
  bool EstUnCheminAccessible(const QString& chemin, bool estUnFichier, bool verifierDroitEcrire);
  bool TesterDroitEcritureFichier(const QString& cheminComplet, QString& texteErreur);
  QStringList GetRepertoiresFils(const QString& repertoirePere, bool fichiersCaches);
  TFichierOuRepertoireDynArray GetRepertoiresEtFichiers(const QString& repertoirePere, const QStringList& filtres,
                                                        bool fichiersCaches);
  void CreerDossier(const QString& dossierPere, const QString& nouveauRepertoire);
  void RenommerDossier(const QString& dossierPere, const QString& ancienNom, const QString& nouveauNom);
  void DeclarerPartage(const QString& partage);
  void SupprimerDeclarationPartage(const QString& partage);
  QByteArray RecupererContenuFichier(const QString& chemin);
  // A content larger than one message of the link is refused before
  // anything leaves (SFichierTropGrandPourLeServeur).
  bool EnregistrerContenuFichier(const QString& chemin, const QByteArray& contenu);

 private:
  template <class Requete, class Reponse>
  auto Appeler(Requete&& requete, Reponse&& reponse);

  IPtr<IServiceNotifSystemeFichierADistance> FProxy;
  IPtr<IInvocateurMultiple> FMulticast;
  QString FCible;
  IPtr<IAttente> FAttente;
  TSourceCompteur FSource = SourceCompteurSysteme();
};

}  // namespace orvane
