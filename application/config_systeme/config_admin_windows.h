// What the configuration window does, without widgets: it carries out the
// work of its parameters in order (folder rights, the copy of the HTTP client
// settings, the URL reservation, the host proposed for a certificate
// binding, the service action), keeps the first message to show once the
// window is up (later ones are dropped), and then holds the lists that the
// window shows and changes: the URL reservations with their readable rights,
// the certificate bindings and, through TServicesConfigAdminWindows, the
// services of the maker. The windows (application/ecrans/) draw these lists,
// forward the user's commands here and show the pending message.
//
//   TConfigAdminWindows config(EstMembreAdministrateurs());
//   const bool visible = config.AppliquerParametres(parametres, attente);
//   if (auto m = config.PrendreMessageDiffere()) montrer(m->Texte, m->Genre);
//   config.ReserverPrefixe(u"http://+:8080/Orvane/"_qs);   // tells the user itself
//
// Commands tell the user their outcome through the simple-message service of
// the registry given (the application's when none). Main thread only.
#pragma once

#include "application/config_systeme/param_config_admin_windows.h"
#include "application/config_systeme/services_config_admin_windows.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/certificat.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/network/configuration_serveur_http.h"
#include "foundation/systeme/attente.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

class TDictionnaireExtensions;

OV_TEXTE_RESSOURCE(SEchecModificationDroitsDossier,
                   "Échec de la modification des droits sur le dossier \"%0:s\" (0x%1:.8x) : %2:s");
OV_TEXTE_RESSOURCE(SDroitsDossierModifies, "Les droits sur le dossier \"%0:s\" ont été modifiés avec succès");
OV_TEXTE_RESSOURCE(SAdministrateurPourModifierConsultation,
                   "Il faut être administrateur pour modifier ces paramètres, vous ne pourrez que les "
                   "consulter.");
OV_TEXTE_RESSOURCE(SAdministrateurPourModifier, "Il faut être administrateur pour modifier ces paramètres.");
OV_TEXTE_RESSOURCE(SAdministrateurPourModifierReservations,
                   "Il faut être administrateur pour modifier les réservations d'URL.");
OV_TEXTE_RESSOURCE(SConfigServeurHttpIndisponible,
                   "Le service de configuration du serveur HTTP n'est pas disponible sur ce système.");
OV_TEXTE_RESSOURCE(SAucunProtocoleIp, "Aucun des deux protocoles IP V4 et IP V6 n'est activé sur ce poste");
OV_TEXTE_RESSOURCE(SExplicationReservations,
                   "Il faut réserver un préfixe d'URL pour le serveur HTTP : cela définit les droits d'utiliser "
                   "certaines URL pour des utilisateurs, des groupes d'utilisateurs ou des services.");
OV_TEXTE_RESSOURCE(SExplicationFiltreReservations,
                   "Les préfixes d'URL sur fond vert sont ceux dont le chemin commence par \"%s\".");
OV_TEXTE_RESSOURCE(SAttentionAutresProgrammes,
                   "Attention ! Les modifications effectuées ici affectent d'autres programmes sur cet ordinateur.");
OV_TEXTE_RESSOURCE(SPrefixeUrlMaintenantReserve, "Le préfixe d'URL %s est maintenant réservé");
OV_TEXTE_RESSOURCE(SConfirmerSuppressionReservation,
                   "Confirmez-vous la suppression de la réservation du préfixe d'URL %s ?");
OV_TEXTE_RESSOURCE(SReservationSupprimee, "La réservation du préfixe d'URL %s a été supprimée.");
OV_TEXTE_RESSOURCE(SHoteLiaisonManquant,
                   "Vous devez spécifier l'hôte pour lequel vous souhaitez créer une liaison avec un certificat.");
OV_TEXTE_RESSOURCE(SCertificatPasPourHote, "Ce certificat ne peut pas être utilisé pour identifier l'hôte %s.");
OV_TEXTE_RESSOURCE(SLiaisonCreee, "Liaison créée avec succès");
OV_TEXTE_RESSOURCE(SLiaisonsCreees, "Liaisons créées avec succès");
OV_TEXTE_RESSOURCE(SCertificatIntrouvableDansMagasin,
                   "Certificat %0:s introuvable dans le magasin de certificats %1:s de l'ordinateur local");
OV_TEXTE_RESSOURCE(SConfirmerSuppressionLiaison,
                   "Confirmez-vous la suppression de cette liaison avec le certificat %s ?");
OV_TEXTE_RESSOURCE(SLiaisonSupprimee, "La liaison avec le certificat %s a été supprimée.");
OV_TEXTE_RESSOURCE(SFermerMalgreTout, "Souhaitez-vous malgré tout fermer cette fenêtre ?");

// The kinds of a deferred message: shown as information, or as a plain message.
inline constexpr int32_t kMessageInformation = 0;
inline constexpr int32_t kMessageSimple = 3;

// The rights given to a reserved prefix: the console's users may listen on it.
inline constexpr char16_t kSddlReservationUrl[] = u"D:(A;;GX;;;BU)";
// The rights of a bound certificate's private key: the system and the
// administrators only (its owner, root).
inline constexpr char16_t kSddlClePriveeLiaison[] = u"D:AI(A;;GA;;;SY)(A;;GA;;;BA)";
// The application identifier of the bindings made here.
inline constexpr char kAppIdLiaisons[] = "{23CB6E9A-ECD5-4ED5-A6BC-65F378452B07}";
// The port proposed for a binding.
inline constexpr uint16_t kPortLiaisonParDefaut = 443;
// The background of a filtered reservation (blue, green, red bytes: light green).
inline constexpr int32_t kCouleurReservationFiltree = 12639424;

struct TypeMessageDiffere {
  QString Texte;
  int32_t Genre = kMessageSimple;
  bool operator==(const TypeMessageDiffere&) const = default;
};

// The tabs of the window.
enum class TypeOngletConfigAdminWindows : uint8_t { Reservations, Liaisons, Services };

// The bindings that the user asks for, as the binding tab's fields say.
struct TypeDemandeLiaisons {
  int32_t Port = kPortLiaisonParDefaut;
  bool ParHote = false;
  QString Hote;
  bool IpV4 = false;
  bool IpV6 = false;
};

class TConfigAdminWindows {
 public:
  // Gives the console's users full control of a folder tree; 0 or the
  // system's error code.
  using TDonnerDroits = std::function<int32_t(const QString& dossier)>;
  // Copies the HTTP client settings of the caller to the system's defaults.
  using TCopierConfigHttp = std::function<void()>;
  // Lets the user choose a certificate of the store; nil when cancelled.
  using TChoisirCertificat = std::function<IPtr<ICertificat>(IMagasinCertificats* magasin)>;
  // Lets the user edit the rights of an object (its name, its SDDL text in
  // and out); true when confirmed.
  using TEditerSddl = std::function<bool(const QString& objet, QString& sddl)>;

  // administrateur: fixed for the object's life. Without donnerDroits, the
  // system's grant (DonnerDroitsUtilisateursSurObjet, forced). Opens the
  // HTTP server configuration; raises "Aucun des deux protocoles IP V4 et IP
  // V6 n'est activé sur ce poste" when the machine has neither.
  explicit TConfigAdminWindows(bool administrateur, TDonnerDroits donnerDroits = {},
                               TDictionnaireExtensions* dictionnaire = nullptr);
  ~TConfigAdminWindows();
  TConfigAdminWindows(const TConfigAdminWindows&) = delete;
  TConfigAdminWindows& operator=(const TConfigAdminWindows&) = delete;

  // The copy that the program installs for the whole process, used when
  // AppliquerParametres is given none; returns the previous one.
  static TCopierConfigHttp InstallerCopieConfigHttp(TCopierConfigHttp copie);

  // Keeps the parameters and carries out their work in order; the first
  // failure stops the list and becomes the deferred message (information).
  // Then the HTTP tabs go when the configuration cannot be used (with its
  // notice), and, not administrator with a tab shown, the read-only notice.
  // True when some tab is to be shown.
  bool AppliquerParametres(const TypeParamConfigAdminWindows& parametres, IAttente* attente = nullptr,
                           TCopierConfigHttp copierConfigHttp = {});

  // Reloads the reservations, their rights and the bindings (when the HTTP
  // tabs are shown, else empties them) and the services, then tells the
  // observer.
  void Actualiser();
  // Called after every reload: the window redraws its lists.
  void SurActualisation(std::function<void()> observateur) { FObservateur = std::move(observateur); }

  // Keeps the message unless one is already pending.
  void DiffererMessage(const QString& texte, int32_t genre);
  // The pending message, handed over once.
  std::optional<TypeMessageDiffere> PrendreMessageDiffere();

  // Reservations.
  const std::vector<TypeReservationUrl>& Reservations() const { return FReservations; }
  // The readable rights of each reservation (several lines).
  const QStringList& DroitsReservations() const { return FDroitsReservations; }
  // The explanation of the reservation tab.
  QString ExplicationReservations() const;
  // Whether the row is painted light green: not selected, and its path starts
  // with the filter (case significant).
  bool ReservationSurFondVert(size_t index, bool selectionnee) const;
  // Reserves the prefix for the console's users, reloads, selects it and
  // says so; a failure is told as information.
  void ReserverPrefixe(const QString& prefixe);
  // Asks, then deletes the reservation and says so.
  void SupprimerReservation(size_t index);
  // Lets the user edit the rights of the reservation ("GA" offered as listen
  // and delegate), then deletes it and reserves it again with the new rights.
  void ModifierDroitsReservation(size_t index, const TEditerSddl& editer);
  // The row to select after the last change, when there is one.
  std::optional<size_t> ReservationSelectionnee() const;
  // The rights as the editor gets them ("GA" as "GXGW") and as they are
  // stored back ("GXGW" as "GA", the first "D:AR" as "D:").
  static QString SddlPourEditeur(const QString& sddl);
  static QString SddlDepuisEditeur(const QString& sddl);

  // Bindings.
  const std::vector<TypeLiaisonCertificat>& Liaisons() const { return FLiaisons; }
  // Creates the bindings asked for with a certificate that the user chooses
  // in the machine's "MY" store, and says how it went.
  void CreerLiaisons(const TypeDemandeLiaisons& demande, const TChoisirCertificat& choisir);
  // The certificate of the binding; nil, after telling the user, when its store has none.
  IPtr<ICertificat> CertificatLiaison(size_t index);
  // Asks, then deletes the binding and says so.
  void SupprimerLiaison(size_t index);
  // The text shown while a row is dragged.
  QString TexteGlisserReservation(size_t index) const;
  QString TexteGlisserLiaison(size_t index) const;

  // The close query: true when the window may close. When the reserved https
  // prefix has no usable binding, asks; No keeps the window open with the
  // port proposed and the binding tab current.
  bool SurDemandeFermeture();

  // What the binding tab offers (fixed at creation) and proposes.
  bool SupporteSni() const;
  bool IpV4Actif() const;
  bool IpV6Actif() const;
  bool CreationLiaisonsPossible() const;
  int32_t PortTcp() const { return FPortTcp; }
  const QString& HoteLiaison() const { return FHoteLiaison; }
  bool LiaisonParHote() const { return FLiaisonParHote; }
  // The tab to show, when a step chose one.
  std::optional<TypeOngletConfigAdminWindows> OngletDemande() const { return FOngletDemande; }
  void OublierOngletDemande() { FOngletDemande.reset(); }

  bool Administrateur() const { return FAdministrateur; }
  bool OngletsHttpAffiches() const { return Contient(FParametres.Affichages, cawServeurHttp); }
  bool OngletServicesAffiche() const { return Contient(FParametres.Affichages, cawServices); }
  const TypeParamConfigAdminWindows& Parametres() const { return FParametres; }
  TServicesConfigAdminWindows& Services() { return *FServices; }
  TAdminConfigHttp& AdminConfigHttp() { return *FAdminConfigHttp; }

 private:
  void AppliquerDroitsDossier();
  void ReserverPrefixeParametre();
  void Reserver(const QString& prefixe);
  std::optional<size_t> IndexReservation(const QString& prefixe) const;
  // Asks, then deletes (the lists reloaded in any case) and tells the outcome.
  void SupprimerApresConfirmation(const QString& question, const std::function<void()>& supprimer,
                                  const QString& succes);
  // The configuration cannot even be read.
  bool ConfigHttpInaccessible() const;
  // An information message, a plain message, a yes/no question.
  int32_t Informer(const QString& texte);
  int32_t Annoncer(const QString& texte);
  int32_t Demander(const QString& texte);

  bool FAdministrateur;
  TDonnerDroits FDonnerDroits;
  TDictionnaireExtensions* FDictionnaire;
  TypeParamConfigAdminWindows FParametres;
  IAttente* FAttente = nullptr;
  std::unique_ptr<TAdminConfigHttp> FAdminConfigHttp;
  std::unique_ptr<TServicesConfigAdminWindows> FServices;
  std::vector<TypeReservationUrl> FReservations;
  QStringList FDroitsReservations;
  std::vector<TypeLiaisonCertificat> FLiaisons;
  QString FPrefixeSelectionne;
  int32_t FPortTcp = kPortLiaisonParDefaut;
  QString FHoteLiaison;
  bool FLiaisonParHote = false;
  std::optional<TypeOngletConfigAdminWindows> FOngletDemande;
  std::optional<TypeMessageDiffere> FMessage;
  std::function<void()> FObservateur;
};

}  // namespace orvane
