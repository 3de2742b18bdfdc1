/*
 * Carries out the start-up parameters, then serves the window's commands on URL reservations,
 * certificate bindings and services. Actualiser is the single place that refills the lists;
 * commands reach it through a scope guard, so the lists are reread after a failure as well.
 * Start-up steps leave their outcome in the one message slot, since the window is not up yet,
 * whereas later commands show theirs at once. Rows are addressed by index into the current lists,
 * and an index holds only until the next reload.
 */
#include "application/config_systeme/config_admin_windows.h"

#include "application/messages/message_simple.h"
#include "application/parametres/options_orvane.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/network/ports_tcp.h"
#include "foundation/network/verification_certificat_serveur.h"
#include "foundation/systeme/droits_windows.h"

#include <QDir>

#include <utility>

namespace orvane {

namespace {

// The store of the certificates that the bindings use.
constexpr char16_t kMagasinLiaisons[] = u"MY";

QString AvecBarreFinale(const QString& prefixe) { return prefixe.endsWith(u'/') ? prefixe : prefixe + u'/'; }

// Reloads the lists when it goes, whatever happened meanwhile.
class TActualisationAuRetour {
 public:
  // The scope of the guard decides when the reload happens. Its destructor may run while another
  // exception unwinds, and an exception leaving it would end the program, hence the catch there.
  explicit TActualisationAuRetour(TConfigAdminWindows& config) : FConfig(config) {}
  ~TActualisationAuRetour() {
    try {
      FConfig.Actualiser();
    } catch (const Exception&) {
      // The failure that brought us here is the one the user is told.
    }
  }
  TActualisationAuRetour(const TActualisationAuRetour&) = delete;
  TActualisationAuRetour& operator=(const TActualisationAuRetour&) = delete;

 private:
  TConfigAdminWindows& FConfig;
};

}  // namespace

TConfigAdminWindows::TConfigAdminWindows(bool administrateur, TDonnerDroits donnerDroits,
                                         TDictionnaireExtensions* dictionnaire)
    : FAdministrateur(administrateur), FDonnerDroits(std::move(donnerDroits)), FDictionnaire(dictionnaire) {
  if (!FDonnerDroits)
    FDonnerDroits = [](const QString& dossier) { return DonnerDroitsUtilisateursSurObjet(dossier, true); };
  // The callback keeps this, so the object must stay at its address; the deleted copy operations
  // ensure it.
  FServices = std::make_unique<TServicesConfigAdminWindows>(administrateur, dictionnaire, [this] { Actualiser(); });
  FAdminConfigHttp = std::make_unique<TAdminConfigHttp>();
  if (!FAdminConfigHttp->IpV4Actif() && !FAdminConfigHttp->IpV6Actif()) throw Exception(SAucunProtocoleIp);
}

TConfigAdminWindows::~TConfigAdminWindows() = default;

bool TConfigAdminWindows::SupporteSni() const { return FAdminConfigHttp->SupporteSni(); }
bool TConfigAdminWindows::IpV4Actif() const { return FAdminConfigHttp->IpV4Actif(); }
bool TConfigAdminWindows::IpV6Actif() const { return FAdminConfigHttp->IpV6Actif(); }
bool TConfigAdminWindows::CreationLiaisonsPossible() const {
  return FAdministrateur && (SupporteSni() || IpV4Actif() || IpV6Actif());
}

bool TConfigAdminWindows::ConfigHttpInaccessible() const {
  // Reading is open to everyone: only a store that cannot even be read refuses.
  return FAdminConfigHttp->AccesRefuse() && !FAdminConfigHttp->HttpInitializeOk();
}

namespace {

// A static inside a function is built at the first call, so a program may install its copy during
// start-up without depending on the initialization order of other files. It is empty until then.
TConfigAdminWindows::TCopierConfigHttp& CopieConfigHttpInstallee() {
  static TConfigAdminWindows::TCopierConfigHttp copie;
  return copie;
}

}  // namespace

// After the swap the parameter holds the previous copy, which a caller can keep and install again
// later.
TConfigAdminWindows::TCopierConfigHttp TConfigAdminWindows::InstallerCopieConfigHttp(TCopierConfigHttp copie) {
  std::swap(copie, CopieConfigHttpInstallee());
  return copie;
}

bool TConfigAdminWindows::AppliquerParametres(const TypeParamConfigAdminWindows& parametres, IAttente* attente,
                                              TCopierConfigHttp copierConfigHttp) {
  FParametres = parametres;
  FAttente = attente;
  FServices->DefinirAttente(attente);
  try {
    // Chosen before the work so that later steps can override it: a failed reservation may ask for
    // the reservation tab, and the loss of the HTTP tabs falls back to the services.
    FOngletDemande =
        OngletsHttpAffiches() ? TypeOngletConfigAdminWindows::Reservations : TypeOngletConfigAdminWindows::Services;
    // Must precede ReserverPrefixeParametre, which searches FReservations for the prefix.
    Actualiser();
    AppliquerDroitsDossier();
    // A copy given by the caller wins over the installed one; with neither, the step is skipped.
    if (!copierConfigHttp) copierConfigHttp = CopieConfigHttpInstallee();
    if (FParametres.ChangerConfigHttpSysteme && copierConfigHttp) copierConfigHttp();
    if (!FParametres.UrlAReserver.isEmpty()) ReserverPrefixeParametre();
    // With SNI the binding by host is proposed even when the parameter names no host; the host is
    // then empty. " Poste.Local " is proposed as "poste.local".
    if (FAdministrateur && SupporteSni()) {
      QString hote = FParametres.HotePourLiaisonSni.trimmed();
      if (!hote.isEmpty()) hote = hote.toLower();
      FHoteLiaison = hote;
      FLiaisonParHote = true;
    }
    // Last in the list, so a failure of any step above leaves the services untouched.
    if (FAdministrateur && FParametres.ServiceWindows.Action != GASW_Aucune)
      FServices->ExecuterActionService(FParametres.ServiceWindows, FParametres.ModeSilencieux,
                                       FParametres.SansMessageReussite);
  } catch (const Exception& e) {
    DiffererMessage(e.Message(), kMessageInformation);
  }
  // Outside the try, so that it also runs after a failed step. The other tabs keep their flags;
  // when the HTTP tabs were the only ones, Affichages becomes 0, the read-only notice below is
  // skipped and the answer is False.
  if (OngletsHttpAffiches() && (FAdminConfigHttp->SansSupportHttpApi() || ConfigHttpInaccessible())) {
    DiffererMessage(FAdminConfigHttp->SansSupportHttpApi() ? SConfigServeurHttpIndisponible.Charger()
                                                           : SAdministrateurPourModifierReservations.Charger(),
                    kMessageSimple);
    FParametres.Affichages &= static_cast<TypeAffichagesConfigAdminWindows>(~Affichage(cawServeurHttp));
    if (FOngletDemande == TypeOngletConfigAdminWindows::Reservations)
      FOngletDemande = TypeOngletConfigAdminWindows::Services;
  }
  if (!FAdministrateur && FParametres.Affichages != 0)
    DiffererMessage(SAdministrateurPourModifierConsultation.Charger(), kMessageSimple);
  return FParametres.Affichages != 0;
}

void TConfigAdminWindows::AppliquerDroitsDossier() {
  const QString& dossier = FParametres.DossierConfig;
  if (!FAdministrateur || dossier.isEmpty()) return;
  QDir().mkpath(dossier);
  const int32_t code = FDonnerDroits(dossier);
  // The code is signed; the cast makes a negative one print as plain hexadecimal, for example
  // -2147024891 as 80070005.
  if (code != 0)
    throw Exception(
        Format(SEchecModificationDroitsDossier, {dossier, static_cast<uint32_t>(code), TexteSysteme(code)}));
  DiffererMessage(Format(SDroitsDossierModifies, {dossier}), kMessageSimple);
}

// The order of the tests matters: a prefix that is already reserved satisfies the request even
// without administrator rights, which are required only once something has to be created.
void TConfigAdminWindows::ReserverPrefixeParametre() {
  const QString& prefixe = FParametres.UrlAReserver;
  if (FAdminConfigHttp->SansSupportHttpApi()) throw Exception(SConfigServeurHttpIndisponible);
  if (ConfigHttpInaccessible()) throw Exception(SAdministrateurPourModifier);
  for (const TypeReservationUrl& r : FReservations) {
    if (r.PrefixeUrl != prefixe) continue;
    FPrefixeSelectionne = r.PrefixeUrl;
    // Only an https prefix needs a certificate binding, so only its port replaces the one
    // proposed.
    if (r.PrefixeUrlDecompose.Https) FPortTcp = r.PrefixeUrlDecompose.PortTcp;
    // Without administrator rights nothing is posted here, which leaves the slot to the read-only
    // notice.
    if (FAdministrateur) DiffererMessage(Format(SPrefixeUrlDejaReserve, {prefixe}), kMessageSimple);
    return;
  }
  if (!FAdministrateur) throw Exception(SAdministrateurPourModifierConsultation);
  try {
    Reserver(prefixe);
  } catch (const Exception&) {
    // The flag is set before the guard is created because Actualiser loads the HTTP lists only
    // when their tabs are shown. The guard goes at the end of this block, and the reload with it.
    if (!OngletsHttpAffiches()) {
      FParametres.Affichages |= Affichage(cawServeurHttp);
      FOngletDemande = TypeOngletConfigAdminWindows::Reservations;
      TActualisationAuRetour actualisation(*this);  // loads the lists now shown
    }
    // Any failure of the reload was already caught inside the guard, so this raises the failure of
    // the reservation again.
    throw;
  }
  DiffererMessage(Format(SPrefixeUrlMaintenantReserve, {prefixe}), kMessageSimple);
}

void TConfigAdminWindows::Reserver(const QString& prefixe) {
  TypeReservationUrl r;
  r.PrefixeUrl = prefixe;
  r.Sddl = QString::fromUtf16(kSddlReservationUrl);
  r.PrefixeUrlDecompose.TrySetUrlComplete(prefixe);
  {
    // The block ends after the prefix is remembered, so an observer called by the reload can
    // already ask for the row to select. When the creation raises, the former selection stays and
    // the lists are reloaded all the same.
    TActualisationAuRetour actualisation(*this);
    FAdminConfigHttp->CreerReservation(r);
    FPrefixeSelectionne = prefixe;
  }
}

std::optional<size_t> TConfigAdminWindows::IndexReservation(const QString& prefixe) const {
  if (prefixe.isEmpty()) return std::nullopt;
  for (size_t i = 0; i < FReservations.size(); ++i)
    if (AvecBarreFinale(FReservations[i].PrefixeUrl).compare(AvecBarreFinale(prefixe), Qt::CaseInsensitive) == 0)
      return i;
  return std::nullopt;
}

// The selection is remembered as a prefix, since a reload sorts the list again and may move the
// row.
std::optional<size_t> TConfigAdminWindows::ReservationSelectionnee() const {
  return IndexReservation(FPrefixeSelectionne);
}

void TConfigAdminWindows::Actualiser() {
  if (OngletsHttpAffiches()) {
    FReservations = FAdminConfigHttp->ListerReservationsUrl();
    // Sorting comes before DroitsEnClair so that the readable rights follow the same order as the
    // rows.
    TAdminConfigHttp::TrierListeReservationsUrl(FReservations);
    FDroitsReservations =
        TAdminConfigHttp::DroitsEnClair(FReservations, OptionsCommunProduits().serveurhttp.SddlListeReservationsUrl);
    FLiaisons = FAdminConfigHttp->ListerLiaisonsCertificats();
  } else {
    FReservations.clear();
    FDroitsReservations.clear();
    FLiaisons.clear();
  }
  FServices->ActualiserServices();
  // Called last, once the lists and the services are up to date. An exception raised above leaves
  // before this point, and the observer is not told.
  if (FObservateur) FObservateur();
}

void TConfigAdminWindows::DiffererMessage(const QString& texte, int32_t genre) {
  if (FMessage) return;
  FMessage = TypeMessageDiffere{texte, genre};
}

// Emptying the slot while handing the message over lets DiffererMessage accept a new one.
std::optional<TypeMessageDiffere> TConfigAdminWindows::PrendreMessageDiffere() { return std::exchange(FMessage, {}); }

int32_t TConfigAdminWindows::Informer(const QString& texte) {
  return AfficherInformation(texte, FParametres.Titre, 0, FDictionnaire);
}

int32_t TConfigAdminWindows::Annoncer(const QString& texte) { return AfficherMessage(texte, 0, FDictionnaire); }

int32_t TConfigAdminWindows::Demander(const QString& texte) {
  return DemanderConfirmation(texte, FParametres.Titre, 0, FDictionnaire);
}

QString TConfigAdminWindows::ExplicationReservations() const {
  QString texte = SExplicationReservations.Charger();
  if (!FParametres.FiltreReservations.isEmpty())
    texte += u' ' + Format(SExplicationFiltreReservations, {FParametres.FiltreReservations});
  return texte + u"\r\n"_qs + SAttentionAutresProgrammes.Charger();
}

// The empty filter is refused first because every path starts with an empty string, which would
// paint all the rows. The comparison is on the path part, not on the whole prefix.
bool TConfigAdminWindows::ReservationSurFondVert(size_t index, bool selectionnee) const {
  if (selectionnee || FParametres.FiltreReservations.isEmpty() || index >= FReservations.size()) return false;
  return FReservations[index].PrefixeUrlDecompose.ParamUrl.startsWith(FParametres.FiltreReservations,
                                                                      Qt::CaseSensitive);
}

// Reserver has reloaded the lists by the time it returns or raises, so the message appears over
// current rows.
void TConfigAdminWindows::ReserverPrefixe(const QString& prefixe) {
  try {
    Reserver(prefixe);
  } catch (const Exception& e) {
    Informer(e.Message());
    return;
  }
  Annoncer(Format(SPrefixeUrlMaintenantReserve, {prefixe}));
}

void TConfigAdminWindows::SupprimerApresConfirmation(const QString& question, const std::function<void()>& supprimer,
                                                     const QString& succes) {
  if (Demander(question) != kResultatOui) return;
  try {
    // Inside the try, so the guard goes before the handler runs: the lists are already reloaded
    // when either message is shown.
    TActualisationAuRetour actualisation(*this);
    supprimer();
  } catch (const Exception& e) {
    Informer(e.Message());
    return;
  }
  Annoncer(succes);
}

void TConfigAdminWindows::SupprimerReservation(size_t index) {
  if (index >= FReservations.size()) return;
  // A copy, because Actualiser replaces the vector and a reference into it would not survive a
  // reload.
  const TypeReservationUrl reservation = FReservations[index];
  SupprimerApresConfirmation(
      Format(SConfirmerSuppressionReservation, {reservation.PrefixeUrl}),
      [&] { FAdminConfigHttp->SupprimerReservation(reservation); },
      Format(SReservationSupprimee, {reservation.PrefixeUrl}));
}

// A plain text replacement, without parsing: "D:(A;;GA;;;BU)" becomes "D:(A;;GXGW;;;BU)".
QString TConfigAdminWindows::SddlPourEditeur(const QString& sddl) {
  QString texte = sddl;
  return texte.replace(u"GA"_qs, u"GXGW"_qs);
}

// The way back: "D:AR(A;;GXGW;;;BU)" becomes "D:(A;;GA;;;BU)". Flags after AR are kept, so
// "D:ARAI" gives "D:AI".
QString TConfigAdminWindows::SddlDepuisEditeur(const QString& sddl) {
  QString texte = sddl;
  texte.replace(u"GXGW"_qs, u"GA"_qs);
  const qsizetype i = texte.indexOf(u"D:AR"_qs);
  if (i >= 0) texte.replace(i, 4, u"D:"_qs);
  return texte;
}

void TConfigAdminWindows::ModifierDroitsReservation(size_t index, const TEditerSddl& editer) {
  if (index >= FReservations.size() || !editer) return;
  const TypeReservationUrl ancienne = FReservations[index];
  QString sddl = SddlPourEditeur(ancienne.Sddl);
  if (!editer(ancienne.PrefixeUrl, sddl)) return;
  TypeReservationUrl nouvelle = ancienne;
  nouvelle.Sddl = SddlDepuisEditeur(sddl);
  // Declared outside the try, unlike in the deletions, so the reload comes when the method ends:
  // after the selection is set, and after the message when something failed.
  TActualisationAuRetour actualisation(*this);
  try {
    // Rights are changed by deleting and creating again, so the prefix is unreserved between the
    // two calls. If the new rights are refused, the old reservation is put back from the copy.
    FAdminConfigHttp->SupprimerReservation(ancienne);
    try {
      FAdminConfigHttp->CreerReservation(nouvelle);
    } catch (const Exception&) {
      // Rights that the store refuses must not cost the reservation.
      try {
        FAdminConfigHttp->CreerReservation(ancienne);
      } catch (const Exception&) {
        // The first failure is the one to tell.
      }
      throw;
    }
    FPrefixeSelectionne = ancienne.PrefixeUrl;
  } catch (const Exception& e) {
    Informer(e.Message());
  }
}

void TConfigAdminWindows::CreerLiaisons(const TypeDemandeLiaisons& demande, const TChoisirCertificat& choisir) {
  try {
    // Checked before the narrowing below, which would otherwise wrap silently: 70000 would become
    // port 4464.
    if (demande.Port < 0 || demande.Port > 0xFFFF) throw Exception(Format(SPortInvalideNumero, {demande.Port}));
    const auto port = static_cast<uint16_t>(demande.Port);
    QString hote;
    if (demande.ParHote) {
      hote = demande.Hote.trimmed();
      if (hote.isEmpty()) throw Exception(SHoteLiaisonManquant);
    }
    const IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(QString::fromUtf16(kMagasinLiaisons), true);
    // Without a chooser, or when the user cancels, the method ends with nothing changed and no
    // message.
    const IPtr<ICertificat> certificat = choisir ? choisir(magasin.get()) : IPtr<ICertificat>();
    if (!certificat) return;
    VerifierCertificatServeurTLS(certificat.get(), FAdministrateur);
    try {
      certificat->ModifierDroitsClePrivee(QString::fromUtf16(kSddlClePriveeLiaison));
    } catch (const Exception&) {
      // The key keeps the rights it had.
    }
    TypeLiaisonCertificat modele;
    modele.Sha1Certificat = certificat->EmpreinteSha1();
    modele.NomMagasin = QString::fromUtf16(kMagasinLiaisons);
    modele.AppId = TGUID::Parse(kAppIdLiaisons);
    int32_t creees = 0;
    {
      // One guard covers the three kinds of binding, so there is a single reload. When a later
      // creation raises, the bindings already made stay, the reload shows them, and only the
      // failure is told.
      TActualisationAuRetour actualisation(*this);
      if (demande.ParHote) {
        // Tried before the binding is created, so that a certificate unfit for the host leaves
        // nothing behind. The technical error is replaced by a message naming the host.
        try {
          TesterEchangeTLSLocal(hote, certificat.get());
        } catch (const Exception&) {
          throw Exception(Format(SCertificatPasPourHote, {hote}));
        }
        TypeLiaisonCertificat l = modele;
        // A binding by host carries the host name, and its address field only serves to give the
        // port.
        ChaineEnAdresseWinsock(l.MasqueReseau, kFamilleIPv4, u"0.0.0.0");
        AffecterPortIPv4(l.MasqueReseau, port);
        l.Hote = hote.toLower();
        FAdminConfigHttp->CreerLiaisonCertificat(l);
        ++creees;
      }
      if (demande.IpV4) {
        TypeLiaisonCertificat l = modele;
        ChaineEnAdresseWinsock(l.MasqueReseau, kFamilleIPv4, u"0.0.0.0");
        AffecterPortIPv4(l.MasqueReseau, port);
        FAdminConfigHttp->CreerLiaisonCertificat(l);
        ++creees;
      }
      if (demande.IpV6) {
        TypeLiaisonCertificat l = modele;
        ChaineEnAdresseWinsock(l.MasqueReseau, kFamilleIPv6, u"::");
        AffecterPortIPv6(l.MasqueReseau, port);
        FAdminConfigHttp->CreerLiaisonCertificat(l);
        ++creees;
      }
    }
    Annoncer(creees == 1 ? SLiaisonCreee.Charger() : SLiaisonsCreees.Charger());
  } catch (const Exception& e) {
    Informer(e.Message());
  }
}

IPtr<ICertificat> TConfigAdminWindows::CertificatLiaison(size_t index) {
  // An index outside the list gives null without a message, unlike a missing certificate.
  if (index >= FLiaisons.size()) return nullptr;
  const TypeLiaisonCertificat& liaison = FLiaisons[index];
  IPtr<ICertificat> certificat;
  try {
    certificat = liaison.Certificat();
  } catch (const Exception&) {
    // A store that cannot be opened holds no certificate.
  }
  // Reached both when the store has no such certificate and when reading it raised. A binding
  // without a store name is reported under "MY".
  if (!certificat)
    Informer(Format(SCertificatIntrouvableDansMagasin,
                    {EmpreinteSha1EnHexa(liaison.Sha1Certificat),
                     liaison.NomMagasin.isEmpty() ? QString::fromUtf16(kMagasinLiaisons) : liaison.NomMagasin}));
  return certificat;
}

void TConfigAdminWindows::SupprimerLiaison(size_t index) {
  if (index >= FLiaisons.size()) return;
  // Copied for the same reason as a reservation: the list is replaced by the reload.
  const TypeLiaisonCertificat liaison = FLiaisons[index];
  SupprimerApresConfirmation(
      Format(SConfirmerSuppressionLiaison, {liaison.ObjetCertificat}),
      [&] { FAdminConfigHttp->SupprimerLiaisonCertificat(liaison); },
      Format(SLiaisonSupprimee, {liaison.ObjetCertificat}));
}

QString TConfigAdminWindows::TexteGlisserReservation(size_t index) const {
  return index < FReservations.size() ? FReservations[index].PrefixeUrl : QString();
}

// For example "poste:443 ↔ CN=poste"; an index outside the list gives an empty text.
QString TConfigAdminWindows::TexteGlisserLiaison(size_t index) const {
  if (index >= FLiaisons.size()) return QString();
  const TypeLiaisonCertificat& l = FLiaisons[index];
  return l.StrHote + u':' + l.StrPortTcp + u" ↔ "_qs + l.ObjetCertificat;
}

// Only an administrator who came with a prefix to reserve can be held back, and only if that
// prefix is reserved for https.
bool TConfigAdminWindows::SurDemandeFermeture() {
  if (!FAdministrateur || FParametres.UrlAReserver.isEmpty()) return true;
  TypeReservationUrl reservation;
  reservation.PrefixeUrl = FParametres.UrlAReserver;
  // Asks the HTTP configuration instead of FReservations, which is empty while the HTTP tabs are
  // hidden.
  if (!FAdminConfigHttp->ChercherReservationParPrefixe(reservation) || !reservation.PrefixeUrlDecompose.Https)
    return true;
  const uint16_t port = reservation.PrefixeUrlDecompose.PortTcp;
  try {
    // Reports an unusable binding by raising; the text of the exception becomes the first line of
    // the question.
    FAdminConfigHttp->VerifierLiaisonsCertificatsAveclePort(port);
    return true;
  } catch (const Exception& e) {
    if (Demander(e.Message() + u"\r\n"_qs + SFermerMalgreTout.Charger()) == kResultatOui) return true;
  }
  // Reached when the user chooses not to close: the binding tab is requested with the port that
  // lacks a usable binding.
  FPortTcp = port;
  FOngletDemande = TypeOngletConfigAdminWindows::Liaisons;
  return false;
}

}  // namespace orvane
