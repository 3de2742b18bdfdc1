#include "assistance/courrier_assistance.h"

#include "application/messages/message_simple.h"
#include "application/parametres/options_orvane.h"
#include "assistance/infos_orvane.h"
#include "console/stockage_parametres_internet.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/services_application/service_dossiers.h"
#include "mail/envoi_courriers_html.h"
#include "mail/outils_adresse_mail.h"
#include "mail/stockage_parametres_internet_mail.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane {

namespace {

constexpr char16_t kMethodeEnvoiCourrier[] = u"MethodeEnvoiCourrier";
constexpr char16_t kNumeroClient[] = u"NumeroClient";
constexpr char16_t kTypeDeVersion[] = u"TypeDeVersion";
constexpr char16_t kVersionHebergee[] = u"VersionHebergee";
constexpr char16_t kNomEtablissement[] = u"NomEtablissement";
constexpr char16_t kRneEtablissement[] = u"RneEtablissement";
constexpr char16_t kNomExpediteur[] = u"NomExpediteur";
constexpr char16_t kTelephone[] = u"Telephone";
constexpr char16_t kPortable[] = u"Portable";
constexpr char16_t kTelephoneIndicatif[] = u"TelephoneIndicatif";
constexpr char16_t kPortableIndicatif[] = u"PortableIndicatif";
constexpr char16_t kTelephoneDirect[] = u"TelephoneDirect";

QString T(const char16_t* texte) { return QString::fromUtf16(texte); }
QString Booleen(bool valeur) { return valeur ? u"1"_qs : u"0"_qs; }

// The e-mail settings store's own operations.
TStockageParametresInternet* Stockage(IStockageParametresInternet* stockage) {
  return dynamic_cast<TStockageParametresInternet*>(stockage);
}

// An error, or a result holding one: a test without mail counts no failed
// mail, its conversation's failure is only a sub-result.
bool EnErreur(IResultat* resultat) {
  if (resultat->EstErreur()) return true;
  for (const IPtr<IResultat>& r : resultat->GetResultatsRecursifs())
    if (r && r->EstErreur()) return true;
  return false;
}

}  // namespace

QString TCourrierAssistance::NomMethodeEnvoi(TypeMethodeEnvoi AMethode) {
  return AMethode == me_Smtp ? u"me_Smtp"_qs : u"me_Http"_qs;
}

TCourrierAssistance::TCourrierAssistance(IInformationApplication* AInformationApplication,
                                         ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                         TypeStrategieMethodeEnvoiCA AStrategieMethodeEnvoi)
    : FRegistre(std::make_unique<TRegistre>()),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FInformationApplication(AInformationApplication) {
  IPtr<IDossierSpecial> dossiers;
  const QString temp = TSingletonDictionnaireExtensions::TryGetExtension(dossiers)
                           ? dossiers->Dossier(kRacineTemporaire, NDS_AppliVersionnee, kOptionCreerDossier, QString())
                           : QDir::tempPath();
  FRepertoireTemp = QDir(temp).filePath(u"SAV"_qs);
  if (QFileInfo(FRepertoireTemp).isDir() && !QFileInfo(FRepertoireTemp).isSymLink())
    QDir(FRepertoireTemp).removeRecursively();
  else
    QFile::remove(FRepertoireTemp);
  QDir().mkpath(FRepertoireTemp);
  QFile::setPermissions(FRepertoireTemp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  const TypeVersion version = AInformationApplication ? AInformationApplication->Version() : TypeVersion();
  FClefRegistre = u"%1\\%2\\%3\\%4"_qs.arg(
      T(kClefRegistre), AInformationApplication ? AInformationApplication->TexteProduit() : QString(),
      CodePays(AInformationApplication ? AInformationApplication->Pays() : FRANCE), version.EnChaine(u"."_qs));

  const TypeInfosOrvane infos = GetInfosOrvane(AInformationApplication);
  FUrlAssistance = infos.UrlAssistance;
  FGestionContactAssistance = std::make_unique<TGestionContactAssistance>(ASessionsHttp, AAttente, infos.UrlAssistance);
  TSingletonDictionnaireExtensions::TryGetExtension(FStockageParametresInternet);

  if (AStrategieMethodeEnvoi != SME_Applicative) {
    FStrategieMethodeEnvoi = AStrategieMethodeEnvoi;
  } else {
    const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> calculateur = CalculateurStrategieMethodeEnvoiCA();
    FStrategieMethodeEnvoi = calculateur ? calculateur->Valeur() : SME_ForcerEnvoiHttp;
  }
}

TCourrierAssistance::~TCourrierAssistance() {
  if (!FRepertoireTemp.isEmpty() && QFileInfo(FRepertoireTemp).isDir() && !QFileInfo(FRepertoireTemp).isSymLink())
    QDir(FRepertoireTemp).removeRecursively();
}

QString TCourrierAssistance::Lire(const QString& AValeur) { return FRegistre->LireUserClef(FClefRegistre, AValeur); }

void TCourrierAssistance::Ecrire(const QString& AValeur, const QString& ATexte) {
  FRegistre->EcrireUserClef(FClefRegistre, AValeur, ATexte);
}

QString TCourrierAssistance::TexteVersionLogiciel() {
  return FInformationApplication
             ? FInformationApplication->TexteVersionDe(FVersionLogiciel, 4, OTV_SansProduit | OTV_AvecPlateforme)
             : QString();
}

QString TCourrierAssistance::TexteVersionBase() {
  return FInformationApplication ? FInformationApplication->TexteVersionDe(FVersionBase, 4, OTV_SansProduit)
                                 : QString();
}

QString TCourrierAssistance::TexteEnTete() {
  return FInformationApplication ? FInformationApplication->Titre() : QString();
}

QString TCourrierAssistance::NomServeurConnecte() { return QString(); }

void TCourrierAssistance::Init() {
  const QString methode = Lire(T(kMethodeEnvoiCourrier));
  if (methode == NomMethodeEnvoi(me_Smtp)) {
    FMethodeEnvoi = me_Smtp;
  } else {
    FMethodeEnvoi = me_Http;
    if (methode != NomMethodeEnvoi(me_Http)) Ecrire(T(kMethodeEnvoiCourrier), NomMethodeEnvoi(me_Http));
  }
  FInformationClient.NumeroClient = Lire(T(kNumeroClient));
  FInformationClient.TypeDeVersion = Lire(T(kTypeDeVersion));
  FInformationClient.VersionHebergee = Lire(T(kVersionHebergee)) == u"1"_qs;

  FVersionLogiciel = TypeVersion();
  FAvecVersionBase = false;
  FVersionBase = TypeVersion();
  FAvecBase = true;
  FNomBase.clear();
  FNomFichierZip.clear();

  FNomEtablissement = Lire(T(kNomEtablissement));
  FRneEtablissement = Lire(T(kRneEtablissement));
  FNomExpediteur = Lire(T(kNomExpediteur));
  FTelephone.SetNumero(Lire(T(kTelephone)));
  FPortable.SetNumero(Lire(T(kPortable)));
  FTelephone.SetIndicatif(Lire(T(kTelephoneIndicatif)));
  FPortable.SetIndicatif(Lire(T(kPortableIndicatif)));
  FTelephoneDirect = Lire(T(kTelephoneDirect)) != u"0"_qs;

  FNomContact.clear();
  FObjetDemande.clear();

  FEMailContact = GetInfosOrvane(FInformationApplication.get())
                      .AdresseMail(FInformationApplication ? FInformationApplication->Produit() : POV_NONASSIGNE);
  if (OptionsCommunProduits().debug) FEMailContact = OptionsCommunProduits().CourrierAssistance.emaildestinataire;

  FAdresseExpediteur = LireAdresseExpediteurSmtp();

  FExtensionBase.clear();
  FEmplacementBaseParDefaut.clear();
  FFiltreRecherche.clear();
  FDescription.clear();
  FEMailParDefaut = FEMailContact;
}

void TCourrierAssistance::SetNumeroClient(const QString& AValeur) {
  FInformationClient.NumeroClient = AValeur.trimmed();
  Ecrire(T(kNumeroClient), FInformationClient.NumeroClient);
}

void TCourrierAssistance::SetTypeDeVersion(const QString& AValeur) {
  FInformationClient.TypeDeVersion = AValeur.trimmed();
  Ecrire(T(kTypeDeVersion), FInformationClient.TypeDeVersion);
}

void TCourrierAssistance::SetNomEtablissement(const QString& AValeur) {
  FNomEtablissement = AValeur.trimmed();
  Ecrire(T(kNomEtablissement), FNomEtablissement);
}

void TCourrierAssistance::SetRneEtablissement(const QString& AValeur) {
  FRneEtablissement = AValeur.trimmed();
  Ecrire(T(kRneEtablissement), FRneEtablissement);
}

void TCourrierAssistance::SetNomExpediteur(const QString& AValeur) {
  FNomExpediteur = AValeur.trimmed();
  Ecrire(T(kNomExpediteur), FNomExpediteur);
}

void TCourrierAssistance::SetTelephone(const TypeTelephone& AValeur) {
  FTelephone.SetNumero(AValeur.GetNumero().trimmed());
  Ecrire(T(kTelephone), FTelephone.GetNumero());
}

void TCourrierAssistance::SetPortable(const TypeTelephone& AValeur) {
  FPortable.SetNumero(AValeur.GetNumero().trimmed());
  Ecrire(T(kPortable), FPortable.GetNumero());
}

void TCourrierAssistance::SetTelephoneInd(const TypeTelephone& AValeur) {
  FTelephone.SetIndicatif(AValeur.GetIndicatif().trimmed());
  Ecrire(T(kTelephoneIndicatif), FTelephone.GetIndicatif());
}

void TCourrierAssistance::SetPortableInd(const TypeTelephone& AValeur) {
  FPortable.SetIndicatif(AValeur.GetIndicatif().trimmed());
  Ecrire(T(kPortableIndicatif), FPortable.GetIndicatif());
}

void TCourrierAssistance::SetVersionHebergee(bool AValeur) {
  if (FInformationClient.VersionHebergee == AValeur) return;
  FInformationClient.VersionHebergee = AValeur;
  Ecrire(T(kVersionHebergee), Booleen(AValeur));
}

void TCourrierAssistance::SetTelephoneDirect(bool AValeur) {
  if (FTelephoneDirect == AValeur) return;
  FTelephoneDirect = AValeur;
  Ecrire(T(kTelephoneDirect), Booleen(AValeur));
}

void TCourrierAssistance::SetMethodeEnvoi(TypeMethodeEnvoi AValeur) {
  FMethodeEnvoi = AValeur;
  Ecrire(T(kMethodeEnvoiCourrier), NomMethodeEnvoi(AValeur));
}

TCourrierAssistance::TypeMethodeEnvoi TCourrierAssistance::GetMethodeEnvoi() const {
  if (FStrategieMethodeEnvoi != SME_PermettreChoix) return me_Http;
  if (FMethodeEnvoi == me_Http && FUrlAssistance.isEmpty()) return me_Smtp;
  return FMethodeEnvoi;
}

bool TCourrierAssistance::VerificationExistenceBase(const QString& ANomBase) {
  return !ANomBase.isEmpty() && QFileInfo(ANomBase).isFile();
}

TypeErreurConformiteInfos TCourrierAssistance::VerificationConformiteInfos() const {
  if (!FEnvoiBaseMemoire && FAvecBase && !FNomBase.isEmpty() && !VerificationExistenceBase(FNomBase)) return TECIBase;
  if (FDescription.join(QString()).trimmed().isEmpty()) return TECIDescription;
  if (FNomExpediteur.isEmpty()) return TECINomExpediteur;
  if (FTelephone.GetNumero().isEmpty() && FPortable.GetNumero().isEmpty()) return TECITelephone;
  if (FEMailContact.isEmpty() || FAdresseExpediteur.isEmpty() ||
      !TOutilsAdresseMail::SontCorrectementFormees(FEMailContact) ||
      !TOutilsAdresseMail::SontCorrectementFormees(FAdresseExpediteur))
    return TECIEmail;
  return TECIAucun;
}

bool TCourrierAssistance::VerifierConnectionInternet() {
  if (GetMethodeEnvoi() == me_Http) return VerifierAccesInternet();
  const IPtr<IProgression> progression = NouvelleProgression(SVerificationConnexionMessagerie.Charger());
  if (progression) progression->Afficher();
  TypeParametresEmail parametres = LireParametresEmail();
  while (!TestConnectionInternet(parametres, progression.get())) {
    if (!EditerParametresEmail()) {
      if (progression) progression->Masquer();
      return false;
    }
    if (progression && !progression->EstAffichee()) progression->Afficher();
    parametres = LireParametresEmail();
  }
  if (progression) progression->Masquer();
  return true;
}

bool TCourrierAssistance::TestConnectionInternet(const TypeParametresEmail& AParametresEmail, IProgression* APatience) {
  IPtr<IResultat> resultat;
  if (AParametresEmail.ParametresIncomplets()) {
    resultat = Creer<TErreur>(SParametresEnvoiEmailsIncomplets.Charger());
  } else {
    try {
      TEnvoiCourriersHtml envoi(u"TCourrierAssistance"_qs, QString(), false);
      resultat = envoi.EnvoyerTout(AParametresEmail, true, nullptr, false, nullptr);
    } catch (const Exception& e) {
      resultat = Creer<TErreur>(e.Message());
    }
  }
  if (!resultat || !EnErreur(resultat.get())) return true;
  const QString texte = Format(SConnexionSmtpEchouee.Charger(), {TexteCompletResultat(resultat.get(), 0)}) +
                        u"\r\n"_qs + SCompleterParametresConnexion.Charger();
  if (APatience && APatience->EstAffichee()) APatience->Masquer();
  AfficherInformation(texte);
  return false;
}

TypeParametresEmail TCourrierAssistance::LireParametresEmail() {
  TStockageParametresInternet* stockage = Stockage(FStockageParametresInternet.get());
  if (!stockage) throw EAbort(SParametresEnvoiEmailsIncomplets.Charger());
  return stockage->GetParametresEmail();
}

QString TCourrierAssistance::LireAdresseExpediteurSmtp() {
  TStockageParametresInternet* stockage = Stockage(FStockageParametresInternet.get());
  return stockage ? stockage->GetInfoExpediteur().NomEtAdresse.Adresse : QString();
}

bool TCourrierAssistance::VerifierAccesInternet() {
  if (!FSessionsHttp) return false;
  return AccesHttpEtHttpsReussi(FSessionsHttp->TesterConfig(FAttente.get()), false, true);
}

void TCourrierAssistance::AfficherInformation(const QString& ATexte) { orvane::AfficherInformation(ATexte, QString()); }

IPtr<IProgression> TCourrierAssistance::NouvelleProgression(const QString& ATexte) {
  IPtr<IFabriqueProgression> fabrique;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique)) return {};
  IPtr<IProgression> progression = fabrique->CreerProgression(OvPOInfinie, ATexte);
  if (progression) progression->SetChangeTitre(ATexte);
  return progression;
}

}  // namespace orvane
