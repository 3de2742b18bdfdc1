/*
 * Collects what a customer enters for a support request, builds the HTML mail from it and sends it
 * through the maker's HTTP service or by SMTP. Construction opens the working folder and settles
 * the registry key and the sending strategy; Init then loads the stored settings and empties the
 * fields of the previous request. The setters write their value back to the registry at once.
 * Before sending, VerificationConformiteInfos names the first missing piece of information, and
 * VerifierConnectionInternet tests the chosen route. EcrireCopieBase has to run before
 * EnvoyerMailAssistance for a base to be attached, as both share FCopieBase and FNomFichierZip.
 */
#include "assistance/courrier_assistance.h"

#include "application/messages/message_simple.h"
#include "application/parametres/options_orvane.h"
#include "assistance/infos_orvane.h"
#include "console/services/stockage_parametres_internet.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "mail/composition/outils_adresse_mail.h"
#include "mail/envoi/envoi_courriers_html.h"
#include "mail/parametres/stockage_parametres_internet_mail.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include "foundation/text/echappements.h"
#include "foundation/text/entites_html_par_defaut.h"
#include "mail/composition/courrier_html.h"
#include "mail/parametres/demande_parametres_internet.h"

#include <QBuffer>
#include <QFileInfo>

namespace orvane {

namespace {

// Value names under the registry key of FClefRegistre. Init reads them and the setters write them,
// so renaming one loses what users have already stored under it.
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

// The length comes from the terminating zero, so the array must keep it.
QString T(const char16_t* texte) { return QString::fromUtf16(texte); }
// Init compares the stored text with these same "1" and "0"; both sides must change together.
QString Booleen(bool valeur) { return valeur ? u"1"_qs : u"0"_qs; }

// An error, or a result holding one: a test without mail counts no failed
// mail, its conversation's failure is only a sub-result.
bool EnErreur(IResultat* resultat) {
  if (resultat->EstErreur()) return true;
  for (const IPtr<IResultat>& r : resultat->GetResultatsRecursifs())
    if (r && r->EstErreur()) return true;
  return false;
}

// The longest line that the Internet message format allows, its CR LF not counted.
// DecouperLignesLongues splits on CR LF before it measures, so the two agree.
constexpr qsizetype kLongueurMaxLigne = 998;
constexpr char16_t kFinLigne[] = u"\r\n";

QString Fin() { return QString::fromUtf16(kFinLigne); }

// A table row: the label, then the value in bold.
QString Rangee(const QString& libelle, const QString& valeur) {
  // Label and value are both escaped here, so callers pass plain text; text already escaped would
  // show its entities to the reader.
  return u"   <tr>\r\n      <td>"_qs + EchapperXml(libelle, false) + u"</td>\r\n      <td><b>"_qs +
         EchapperXml(valeur, false) + u"</b></td>\r\n   </tr>\r\n"_qs;
}

QString Meta(const QString& nom, const QString& contenu) {
  // The content stands inside a quoted attribute, hence the escape flag true where Rangee passes
  // false. The name goes in as it is: callers give fixed names only.
  return u"    <meta name=\""_qs + nom + u"\" content=\""_qs + EchapperXml(contenu, true) + u"\">\r\n"_qs;
}

// The formatted country code and number, or the number alone when either has no digit.
QString TexteTelephone(const TypeTelephone& t) {
  // Blanks alone count as empty. With a blank country code the result is the formatted number
  // without a leading space.
  if (!t.GetIndicatif().trimmed().isEmpty() && !t.GetNumero().trimmed().isEmpty())
    return t.IndicatifFormate() + u' ' + t.NumeroFormate();
  return t.NumeroFormate();
}

// Each line longer than the limit cut after its last blank within the
// limit, or at the limit; the pieces joined with CR LF.
QString DecouperLignesLongues(const QString& texte, qsizetype limite) {
  // With a limit of 10, "abcd efghijkl" has its last usable blank at index 4, so the cut is at 5
  // and gives "abcd " and "efghijkl". Without that blank the cut falls at 10. The blank stays at
  // the end of its piece, so no character is lost.
  QStringList sortie;
  for (QString ligne : texte.split(Fin())) {
    while (ligne.size() > limite) {
      // The search starts at limite - 1, so that the piece with its blank fits the limit. A blank
      // at index 0 still gives a cut of 1: each turn shortens the line and the loop ends.
      const qsizetype blanc = ligne.lastIndexOf(u' ', limite - 1);
      const qsizetype coupe = blanc >= 0 ? blanc + 1 : limite;
      sortie.append(ligne.left(coupe));
      ligne.remove(0, coupe);
    }
    sortie.append(ligne);
  }
  return sortie.join(Fin());
}

// The text without its control characters (header values).
// A server's text put into the mail: its line breaks dropped.
QString SansSautDeLigne(const QString& texte) { return QString(texte).remove(u'\r').remove(u'\n'); }

// Drops the control characters, CR and LF among them: in a header, a line break would end the
// value and let the rest pass for another header. Surrogates are of another category, so
// characters outside the basic plane are kept.
QString SansControle(const QString& texte) {
  QString propre;
  for (const QChar c : texte)
    if (c.category() != QChar::Other_Control) propre += c;
  return propre;
}

}  // namespace

// The result is the text stored in the registry and compared by Init, not a label for the user. A
// method other than me_Smtp gives "me_Http".
QString TCourrierAssistance::NomMethodeEnvoi(TypeMethodeEnvoi methode) {
  return methode == me_Smtp ? u"me_Smtp"_qs : u"me_Http"_qs;
}

// Leaves the request's fields unread: Init must be called before they are used. The application
// information may be null; product, country and version then fall back to an empty text, FRANCE
// and a default version.
TCourrierAssistance::TCourrierAssistance(IInformationApplication* informationApplication,
                                         ISessionsClientsHttp* sessionsHttp, IAttente* attente,
                                         TypeStrategieMethodeEnvoiCA strategieMethodeEnvoi)
    : FRegistre(std::make_unique<TRegistre>()),
      FSessionsHttp(sessionsHttp),
      FAttente(attente),
      FInformationApplication(informationApplication) {
  // A new private folder of the account's temporary folder, never a name
  // that another account could take first; all that is done in it goes
  // through its descriptor.
  if (FDossierTravail.Creer(plateforme::DossierTemporaire(), QString::fromUtf16(kPrefixeDossierTravail)))
    FRepertoireTemp = FDossierTravail.Chemin();

  const TypeVersion version = informationApplication ? informationApplication->Version() : TypeVersion();
  // Product, country and version are all part of the key, so each version of a product keeps its
  // own settings and does not see those of another. The four texts are replaced in one pass, so a
  // "%1" inside one of them is not replaced in turn.
  FClefRegistre = u"%1\\%2\\%3\\%4"_qs.arg(
      T(kClefRegistre), informationApplication ? informationApplication->TexteProduit() : QString(),
      CodePays(informationApplication ? informationApplication->Pays() : FRANCE), version.EnChaine(u"."_qs));

  const TypeInfosOrvane infos = GetInfosOrvane(informationApplication);
  FUrlAssistance = infos.UrlAssistance;
  FGestionContactAssistance = std::make_unique<TGestionContactAssistance>(sessionsHttp, attente, infos.UrlAssistance);
  // FStockageParametresInternet stays null when no extension provides it. The sender's address is
  // then empty and LireParametresEmail throws, so the methods below test it first.
  TSingletonDictionnaireExtensions::TryGetExtension(FStockageParametresInternet);

  // SME_Applicative is resolved once, here, and is not asked again during the object's life.
  // Without a calculator the choice falls on HTTP.
  if (strategieMethodeEnvoi != SME_Applicative) {
    FStrategieMethodeEnvoi = strategieMethodeEnvoi;
  } else {
    const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> calculateur = CalculateurStrategieMethodeEnvoiCA();
    FStrategieMethodeEnvoi = calculateur ? calculateur->Valeur() : SME_ForcerEnvoiHttp;
  }
}

// The copy of the base lives in this folder, so the path returned by EcrireCopieBase is of no use
// once the object is gone.
TCourrierAssistance::~TCourrierAssistance() { FDossierTravail.Supprimer(); }

QString TCourrierAssistance::Lire(const QString& valeur) { return FRegistre->LireUserClef(FClefRegistre, valeur); }

void TCourrierAssistance::Ecrire(const QString& valeur, const QString& texte) {
  FRegistre->EcrireUserClef(FClefRegistre, valeur, texte);
}

// Empty without application information. FVersionLogiciel is reset by Init, so it has to be set
// after Init and before the body is built.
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

// Empty here, which makes CorpsHtml leave out the part in brackets about the connected server.
QString TCourrierAssistance::NomServeurConnecte() { return QString(); }

// Starts a new request: settings come back from the registry, while description, subject, contact
// and base are emptied. Values set on those fields before the call are lost.
void TCourrierAssistance::Init() {
  const QString methode = Lire(T(kMethodeEnvoiCourrier));
  if (methode == NomMethodeEnvoi(me_Smtp)) {
    FMethodeEnvoi = me_Smtp;
  } else {
    FMethodeEnvoi = me_Http;
    // A stored text that is neither of the two names, an empty one included, is replaced by
    // me_Http in the registry too, so the next reading finds a known name.
    if (methode != NomMethodeEnvoi(me_Http)) Ecrire(T(kMethodeEnvoiCourrier), NomMethodeEnvoi(me_Http));
  }
  FInformationClient.NumeroClient = Lire(T(kNumeroClient));
  FInformationClient.TypeDeVersion = Lire(T(kTypeDeVersion));
  // Only "1" means hosted, so an empty value reads as false. FTelephoneDirect below takes the
  // opposite default: all but "0" reads as true.
  FInformationClient.VersionHebergee = Lire(T(kVersionHebergee)) == u"1"_qs;

  FVersionLogiciel = TypeVersion();
  FAvecVersionBase = false;
  FVersionBase = TypeVersion();
  FAvecBase = true;
  FNomBase.clear();
  FNomFichierZip.clear();
  // Emptied together with FNomFichierZip: EnvoyerMailAssistance takes a name without its two-part
  // copy for an unreadable base and throws.
  FCopieBase.clear();

  FNomEtablissement = SansSautDeLigne(Lire(T(kNomEtablissement)));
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
  // In debug the mail goes to the address of the options instead of support. This must come before
  // FEMailParDefaut is copied at the end, so that both hold the same address.
  if (OptionsCommunProduits().debug) FEMailContact = OptionsCommunProduits().CourrierAssistance.emaildestinataire;

  FAdresseExpediteur = LireAdresseExpediteurSmtp();

  FExtensionBase.clear();
  FEmplacementBaseParDefaut.clear();
  FFiltreRecherche.clear();
  FDescription.clear();
  FEMailParDefaut = FEMailContact;
}

// Trimmed before it is kept, so memory and registry hold the same text. The other text setters
// follow the same pattern.
void TCourrierAssistance::SetNumeroClient(const QString& valeur) {
  FInformationClient.NumeroClient = valeur.trimmed();
  Ecrire(T(kNumeroClient), FInformationClient.NumeroClient);
}

void TCourrierAssistance::SetTypeDeVersion(const QString& valeur) {
  FInformationClient.TypeDeVersion = valeur.trimmed();
  Ecrire(T(kTypeDeVersion), FInformationClient.TypeDeVersion);
}

void TCourrierAssistance::SetNomEtablissement(const QString& valeur) {
  // Line breaks go first, then the outer blanks: "\r\n Name " becomes "Name". Init applies the
  // same removal to the stored value, which may not have come through this setter.
  FNomEtablissement = SansSautDeLigne(valeur).trimmed();
  Ecrire(T(kNomEtablissement), FNomEtablissement);
}

void TCourrierAssistance::SetRneEtablissement(const QString& valeur) {
  FRneEtablissement = valeur.trimmed();
  Ecrire(T(kRneEtablissement), FRneEtablissement);
}

void TCourrierAssistance::SetNomExpediteur(const QString& valeur) {
  FNomExpediteur = valeur.trimmed();
  Ecrire(T(kNomExpediteur), FNomExpediteur);
}

// Takes only the number; the country code of the argument is ignored and goes through
// SetTelephoneInd. The two are separate registry values, and SetPortable and SetPortableInd share
// them out the same way.
void TCourrierAssistance::SetTelephone(const TypeTelephone& valeur) {
  FTelephone.SetNumero(valeur.GetNumero().trimmed());
  Ecrire(T(kTelephone), FTelephone.GetNumero());
}

void TCourrierAssistance::SetPortable(const TypeTelephone& valeur) {
  FPortable.SetNumero(valeur.GetNumero().trimmed());
  Ecrire(T(kPortable), FPortable.GetNumero());
}

void TCourrierAssistance::SetTelephoneInd(const TypeTelephone& valeur) {
  FTelephone.SetIndicatif(valeur.GetIndicatif().trimmed());
  Ecrire(T(kTelephoneIndicatif), FTelephone.GetIndicatif());
}

void TCourrierAssistance::SetPortableInd(const TypeTelephone& valeur) {
  FPortable.SetIndicatif(valeur.GetIndicatif().trimmed());
  Ecrire(T(kPortableIndicatif), FPortable.GetIndicatif());
}

void TCourrierAssistance::SetVersionHebergee(bool valeur) {
  // An unchanged value is not written again, so a setting absent from the registry stays absent
  // until it differs from the default read by Init.
  if (FInformationClient.VersionHebergee == valeur) return;
  FInformationClient.VersionHebergee = valeur;
  Ecrire(T(kVersionHebergee), Booleen(valeur));
}

void TCourrierAssistance::SetTelephoneDirect(bool valeur) {
  if (FTelephoneDirect == valeur) return;
  FTelephoneDirect = valeur;
  Ecrire(T(kTelephoneDirect), Booleen(valeur));
}

// Stores the user's wish, which GetMethodeEnvoi may override; read the method in force through the
// getter.
void TCourrierAssistance::SetMethodeEnvoi(TypeMethodeEnvoi valeur) {
  FMethodeEnvoi = valeur;
  Ecrire(T(kMethodeEnvoiCourrier), NomMethodeEnvoi(valeur));
}

TCourrierAssistance::TypeMethodeEnvoi TCourrierAssistance::GetMethodeEnvoi() const {
  // The user's choice counts only under SME_PermettreChoix; every other strategy gives HTTP, even
  // without an assistance address. Where the choice is allowed, HTTP without an address turns into
  // SMTP.
  if (FStrategieMethodeEnvoi != SME_PermettreChoix) return me_Http;
  if (FMethodeEnvoi == me_Http && FUrlAssistance.isEmpty()) return me_Smtp;
  return FMethodeEnvoi;
}

bool TCourrierAssistance::VerificationExistenceBase(const QString& nomBase) {
  // A folder of that name does not count as a base.
  return !nomBase.isEmpty() && QFileInfo(nomBase).isFile();
}

// Returns the first failure in this order, so the caller can lead the user to one field at a time.
// An empty base name passes, since a request may go without a base, and a base sent from memory
// has no file to look for.
TypeErreurConformiteInfos TCourrierAssistance::VerificationConformiteInfos() const {
  if (!FEnvoiBaseMemoire && FAvecBase && !FNomBase.isEmpty() && !VerificationExistenceBase(FNomBase)) return TECIBase;
  // The lines are joined before the test, so a description of several blank lines, such as " " and
  // "", still counts as missing.
  if (FDescription.join(QString()).trimmed().isEmpty()) return TECIDescription;
  if (FNomExpediteur.isEmpty()) return TECINomExpediteur;
  // One number out of the two is enough, and the country codes are not checked.
  if (FTelephone.GetNumero().isEmpty() && FPortable.GetNumero().isEmpty()) return TECITelephone;
  // The sender's address is required for both methods, as the HTTP request carries it too. Init
  // reads it from the mail settings, so an empty one there ends in TECIEmail.
  if (FEMailContact.isEmpty() || FAdresseExpediteur.isEmpty() ||
      !TOutilsAdresseMail::SontCorrectementFormees(FEMailContact) ||
      !TOutilsAdresseMail::SontCorrectementFormees(FAdresseExpediteur))
    return TECIEmail;
  return TECIAucun;
}

// By HTTP a single access test decides. By SMTP the settings are tested, then edited and tested
// again until the test succeeds or the user gives up the editing, which returns false.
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
    // A failed test has hidden the progress to show its message, so it is shown again for the next
    // try.
    if (progression && !progression->EstAffichee()) progression->Afficher();
    // Read again after the editing; otherwise the loop would test the old settings.
    parametres = LireParametresEmail();
  }
  if (progression) progression->Masquer();
  return true;
}

bool TCourrierAssistance::TestConnectionInternet(const TypeParametresEmail& parametresEmail, IProgression* patience) {
  IPtr<IResultat> resultat;
  // Incomplete settings become an error without a connection attempt, and so take the same path to
  // the user as a refused connection.
  if (parametresEmail.ParametresIncomplets()) {
    resultat = Creer<TErreur>(SParametresEnvoiEmailsIncomplets.Charger());
  } else {
    try {
      TEnvoiCourriersHtml envoi(u"TCourrierAssistance"_qs, QString(), false);
      // No mail has been added to this sending: it only tries the connection. The second argument
      // is true here and false for the real sending.
      resultat = envoi.EnvoyerTout(parametresEmail, true, nullptr, false, nullptr);
    } catch (const Exception& e) {
      resultat = Creer<TErreur>(e.Message());
    }
  }
  // No result counts as success, as in EnvoyerMailAssistance. Sub-results are searched as well,
  // through EnErreur.
  if (!resultat || !EnErreur(resultat.get())) return true;
  const QString texte = Format(SConnexionSmtpEchouee.Charger(), {TexteCompletResultat(resultat.get(), 0)}) +
                        u"\r\n"_qs + SCompleterParametresConnexion.Charger();
  if (patience && patience->EstAffichee()) patience->Masquer();
  AfficherInformation(texte);
  return false;
}

TypeParametresEmail TCourrierAssistance::LireParametresEmail() {
  // An exception rather than empty settings: callers can count on a store being there when this
  // returns.
  if (!FStockageParametresInternet) throw EAbort(SParametresEnvoiEmailsIncomplets.Charger());
  return ObtenirParametresEmail();
}

QString TCourrierAssistance::LireAdresseExpediteurSmtp() {
  return FStockageParametresInternet ? FStockageParametresInternet->GetInfoExpediteur().NomEtAdresse.Adresse
                                     : QString();
}

bool TCourrierAssistance::EditerParametresEmail() {
  // False both when there is no store to edit and when the editing is not accepted;
  // VerifierConnectionInternet stops its loop on either.
  return FStockageParametresInternet &&
         TDemandeParametresInternet::EditerParametres(FStockageParametresInternet.get(), false, nullptr);
}

bool TCourrierAssistance::VerifierAccesInternet() {
  // Without the HTTP pool nothing can be tested, and the access counts as missing.
  if (!FSessionsHttp) return false;
  return AccesHttpEtHttpsReussi(FSessionsHttp->TesterConfig(FAttente.get()), false, true);
}

// With product "P", client number "123" and request "X" the subject reads "P - ", the client
// label, " : 123 - ", the support label, " - X". A version type "V" takes the place of the client
// label and number: "P - V - " and so on. A blank request adds no trailing dash.
QString TCourrierAssistance::Sujet() {
  QString sujet = FInformationApplication ? FInformationApplication->TexteProduit() : QString();
  sujet += u" - "_qs;
  sujet += FInformationClient.TypeDeVersion.isEmpty()
               ? SSujetClient.Charger() + u" : "_qs + FInformationClient.NumeroClient
               : FInformationClient.TypeDeVersion;
  sujet += u" - "_qs + SSujetSAV.Charger();
  if (!FObjetDemande.trimmed().isEmpty()) sujet += u" - "_qs + FObjetDemande;
  return sujet;
}

// The lines "a" and "b" become "a\r\nb\r\n", then "a<br>\r\nb<br>\r\n", between the paragraph
// tags.
QString TCourrierAssistance::DescriptionHtml(const QStringList& lignes) {
  QString texte;
  for (const QString& ligne : lignes) texte += ligne + Fin();
  // The order matters: escaping comes first, then the entities for what ASCII cannot hold, then
  // the tags. Escaping later would turn the "&" of the entities and the "<" of the tags into
  // visible text.
  texte = RemplacerCaracteresNonEncodables(EchapperXml(texte, false), *TEncodage::ASCII(),
                                           TEntitesHtmlParDefaut::GetEntitesHtml());
  texte.replace(Fin(), u"<br>"_qs + Fin());
  // Cut last, because entities and tags lengthen the lines.
  return DecouperLignesLongues(u"<p><b>"_qs + texte + u"</b></p>"_qs, kLongueurMaxLigne);
}

// Reads the object's state without changing it. The head carries the data as meta values and the
// body shows them as tables; optional values are left out of both when blank.
QString TCourrierAssistance::CorpsHtml() {
  IInformationApplication* identite = FInformationApplication.get();
  const TypePlateforme plateforme = identite ? identite->Plateforme() : win64;
  const QString sujet = Sujet();
  QString corps =
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
      "<html>\r\n"
      "  <head>\r\n"
      "    <meta http-equiv=\"Content-Type\"\r\n"
      "          content=\"text/html; charset=us-ascii\">\r\n"_qs;
  // The client number is given here even when a version type replaces it in the subject and in the
  // visible reference.
  corps += Meta(u"ref_client"_qs, FInformationClient.NumeroClient);
  if (!FRneEtablissement.trimmed().isEmpty()) corps += Meta(u"rne"_qs, FRneEtablissement);
  if (!FNomEtablissement.trimmed().isEmpty()) corps += Meta(u"etablissement"_qs, FNomEtablissement);
  corps += Meta(u"heberge"_qs, FInformationClient.VersionHebergee ? u"True"_qs : u"False"_qs);
  corps += Meta(u"logiciel_version"_qs, TexteVersionLogiciel().trimmed());
  // Only win32 and osx32 give "32bit". Without application information the platform is win64, thus
  // "64bit".
  corps += Meta(u"plateforme"_qs, plateforme == win32 || plateforme == osx32 ? u"32bit"_qs : u"64bit"_qs);
  corps += Meta(u"gamme"_qs, identite ? identite->Nom() : QString());
  corps += Meta(u"pays_distribution"_qs, CodePays(identite ? identite->Pays() : FRANCE));
  corps += Meta(u"langue_logiciel"_qs, SLangueLogiciel.Charger());
  corps += u"    <title>"_qs + EchapperXml(sujet, false) + u"</title>\r\n  </head>\r\n  <body>\r\n"_qs;

  if (!FNomContact.isEmpty())
    corps += u"<table>\r\n"_qs + Rangee(SLibelleContact.Charger(), FNomContact) + u"</table>\r\n<br>\r\n"_qs;

  QString reference =
      FInformationClient.TypeDeVersion.isEmpty() ? FInformationClient.NumeroClient : FInformationClient.TypeDeVersion;
  // A hosted client "123" shows as "123 (" followed by the hosted label and ")".
  if (FInformationClient.VersionHebergee) reference += u" ("_qs + SLibelleHeberge.Charger() + u")"_qs;
  corps += u"<table>\r\n"_qs + Rangee(SLibelleReferenceClient.Charger(), reference);
  if (!FRneEtablissement.trimmed().isEmpty()) corps += Rangee(SLibelleRNE.Charger(), FRneEtablissement);
  if (!FNomEtablissement.trimmed().isEmpty()) corps += Rangee(SLibelleEtablissement.Charger(), FNomEtablissement);
  corps += Rangee(SLibelleExpediteur.Charger(), FNomExpediteur);
  corps += Rangee(SLibelleLigne.Charger() + u' ' +
                      (FTelephoneDirect ? SLibelleDirecte.Charger() : SLibelleStandard.Charger()) + u" :"_qs,
                  TexteTelephone(FTelephone));
  corps += Rangee(SLibellePortable.Charger(), TexteTelephone(FPortable));
  corps += u"</table>\r\n<br><br>\r\n"_qs;

  QString entete = TexteEnTete();
  const QString serveur = NomServeurConnecte().trimmed();
  if (!serveur.isEmpty()) entete += u" ( "_qs + SConnecteAUnServeur.Charger() + u' ' + serveur + u" )"_qs;
  corps += u"<p><b>"_qs + EchapperXml(entete, false) + u"</b></p>\r\n"_qs;

  corps += u"<table>\r\n"_qs;
  // The base's version appears only when a copy is attached, so EcrireCopieBase must have run
  // before the body is built.
  if (FAvecVersionBase && !FNomFichierZip.isEmpty()) corps += Rangee(SLibelleVersionBase.Charger(), TexteVersionBase());
  corps += Rangee(SLibelleVersionLogiciel.Charger(), TexteVersionLogiciel());
  corps += u"</table>\r\n<br><br>\r\n"_qs;

  corps += u"<p>"_qs + SDescriptionProbleme.Charger() + u"</p>\r\n"_qs + DescriptionHtml(FDescription) + Fin();
  corps += TCourrierHtml::FinHTML();
  return corps;
}

// Each entry is a whole header line, name and value. The client number, product name and language
// pass through SansControle so that each stays on its single line.
QStringList TCourrierAssistance::EntetesPersonnalises() {
  IInformationApplication* identite = FInformationApplication.get();
  return {u"X-NClient: "_qs + SansControle(FInformationClient.NumeroClient),
          u"X-Gamme: "_qs + SansControle(identite ? identite->Nom() : QString()),
          u"X-PaysDistribution: "_qs + CodePays(identite ? identite->Pays() : FRANCE),
          u"X-LangueLogiciel: "_qs + SansControle(SLangueLogiciel.Charger())};
}

QString TCourrierAssistance::EcrireCopieBase(const QString& nomParam, const QByteArray& octets) {
  // Only the file name is kept: "/x/y/b.zip" gives "b.zip". The folders of the parameter play no
  // part in where the copy goes.
  const QString nom = QFileInfo(nomParam).fileName();
  QString sousDossier;
  if (!FDossierTravail.CreerDossierUnique(u"base-"_qs, sousDossier) ||
      !FDossierTravail.Contenu().Ecrire({sousDossier, nom}, octets))
    throw Exception(SCopieBaseNonEcrite);
  // Set only once the writing has succeeded; after an exception both members keep their former
  // values. A new subfolder for each call lets two copies bear the same file name.
  FCopieBase = {sousDossier, nom};
  FNomFichierZip = FRepertoireTemp + u'/' + sousDossier + u'/' + nom;
  return FNomFichierZip;
}

// The mail is built for both methods; by HTTP the request object is filled alongside with the same
// subject, body and attachments. Returns whether the sending succeeded, after showing the result.
bool TCourrierAssistance::EnvoyerMailAssistance() {
  IInformationApplication* identite = FInformationApplication.get();
  // Read once: the request object made here then decides the route to the end of the method.
  const TypeMethodeEnvoi methode = GetMethodeEnvoi();
  std::unique_ptr<TMailAssistance> demande;
  if (methode == me_Http) {
    demande = std::make_unique<TMailAssistance>();
    demande->SetClientId(FInformationClient.NumeroClient);
    demande->SetProduit(identite ? identite->Nom() : QString());
    demande->SetDestinataire(FEMailContact);
    demande->SetExpediteur(FAdresseExpediteur);
  }
  const QString sujet = Sujet();
  const QString corps = CorpsHtml();
  if (demande) {
    demande->SetSujet(sujet);
    demande->SetDescription(corps);
  }
  TEnvoiCourriersHtml envoi(identite ? identite->TexteProduit() : QString(),
                            identite ? identite->TexteVersionDe(FVersionLogiciel, 4, 0) : QString(), false);
  if (FProgression) FProgression->Afficher();
  TCourrierHtml* courrier = envoi.AjouterCourrier();
  for (const QString& entete : EntetesPersonnalises()) courrier->AjouterEntetePersonnalise(entete);
  courrier->AjouterDestinatairesDeGenre(
      TCourrierHtml::ConstruireNomsEtAdressesEMail(QString(), QString(), FEMailContact),
      TypeGenreDestinataireEMail::gdeDirect);
  courrier->SetObjet(sujet);
  courrier->SetContenuHtml(corps);

  if (!FNomFichierZip.isEmpty()) {
    // Read back through the working folder's descriptor, as it was written.
    QByteArray copie;
    // A copy that cannot be read, or that exceeds the size limit, stops the sending with an
    // exception, so the mail does not go without the base the user meant to send.
    if (FCopieBase.size() != 2 || !FDossierTravail.Contenu().Lire(FCopieBase, kTailleMaxCopieBase, copie))
      throw Exception(SCopieBaseIllisible);
    courrier->AjouterPieceJointe(copie, FCopieBase.back());
    if (demande) {
      // The buffer works on the array itself without copying it, so copie must outlive it; both
      // end with this block.
      QBuffer flux(&copie);
      flux.open(QIODevice::ReadOnly);
      demande->AjouterFlux(FCopieBase.back(), flux);
    }
  }
  for (const IPtr<IPieceJointeCourrierAssistance>& pj : FPiecesJointes) {
    // Null, unavailable and unselected pieces are passed over.
    if (!pj || !pj->EstDisponible() || !pj->EstSelectionnee()) continue;
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    // A piece that fails to write its content is left out and the mail still goes, unlike the base
    // above.
    if (!pj->EcrireContenu(flux)) continue;
    courrier->AjouterPieceJointe(flux.data(), pj->GetNomFichier());
    if (demande) demande->AjouterFlux(pj->GetNomFichier(), flux);
  }

  IPtr<IResultat> resultat;
  if (demande) {
    // Handed over for each sending, since the progress may have been set after construction.
    FGestionContactAssistance->SetProgression(FProgression.get());
    resultat = FGestionContactAssistance->EnvoyerAttente(*demande);
  } else {
    try {
      resultat = envoi.EnvoyerTout(LireParametresEmail(), false, nullptr, false, nullptr);
    } catch (const Exception& e) {
      // Turned into an error result, so a failure by exception is shown to the user like one
      // reported by the sending.
      resultat = Creer<TErreur>(e.Message());
    }
  }
  if (FProgression) FProgression->Masquer();
  // No result counts as sent, and nothing is shown.
  if (!resultat) return true;
  const bool envoye = !resultat->EstErreur();
  AfficherResultat(resultat.get());
  return envoye;
}

// The orvane:: prefix is needed: without it the name would resolve to this member, which hides the
// namespace's function. The same holds for AfficherInformation.
void TCourrierAssistance::AfficherResultat(IResultat* resultat) { orvane::AfficherResultat(resultat, QString()); }

void TCourrierAssistance::AfficherInformation(const QString& texte) { orvane::AfficherInformation(texte, QString()); }

// May return null, when no factory is registered or when it makes nothing; callers test the result
// before using it.
IPtr<IProgression> TCourrierAssistance::NouvelleProgression(const QString& texte) {
  IPtr<IFabriqueProgression> fabrique;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique)) return {};
  IPtr<IProgression> progression = fabrique->CreerProgression(OvPOInfinie, texte);
  if (progression) progression->SetChangeTitre(texte);
  return progression;
}

}  // namespace orvane
