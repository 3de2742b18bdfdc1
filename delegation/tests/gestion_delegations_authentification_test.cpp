// A server's delegation manager against the test server (in process and as
// the program): the state read, each command sent and followed by a full
// re-read, the failures shown or raised, the wait after a creation while
// the metadata check runs, and the manager going during that wait.
#include "delegation/delegations_authentification.h"

#include "console/serveurs/gestion_serveur_administre_velmo.h"
#include "testing/modele_publication_essai.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTimer>

namespace orvane {
namespace {

using enum TypeDelegationAuthentification;

// The sets that the commands aim at: an active SAML one, an inactive CAS one, and a SAML one that
// the scenario leaves at scs_EnCours, the status that keeps the wait after a creation going.
const TGUID kIdSaml = TGUID::Parse("{6B1E2F7A-3C4D-4E5F-8A9B-0C1D2E3F4A5B}");
const TGUID kIdCas = TGUID::Parse("{1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D}");
const TGUID kIdEnCours = TGUID::Parse("{9F8E7D6C-5B4A-4938-A716-253443526170}");
const QString kEmpreinteInconnue = u"00112233445566778899AABBCCDDEEFF00112233"_qs;

// The calls that NouveauxAppels reports. A method left out of this list is not seen by the exact
// comparisons; VerifierUrlMetadata is one, and the test that needs it asks for it by name. The
// failure test also builds its refusals from this list.
const QStringList kMethodes = {u"GetInfos"_qs,
                               u"CreerParametresCas"_qs,
                               u"ModifierParametresCas"_qs,
                               u"CreerParametresWsFed"_qs,
                               u"ModifierParametresWsFed"_qs,
                               u"CreerParametresSaml"_qs,
                               u"ModifierParametresSaml"_qs,
                               u"AffecterEmpreinteCertificat"_qs,
                               u"AffecterActif"_qs,
                               u"AffecterModesDeLoginOuEspaces"_qs,
                               u"SupprimerConfiguration"_qs,
                               u"GetFederationMetadata"_qs};

// The state that the test server starts with; refus maps a method name to the error text it
// answers with. The delegations say what a protocol offers and the parameter sets what is
// configured. Their values differ on purpose where a test has to tell them apart: the SAML
// delegation proposes the address ending in /saml, while its sets use the one ending in /edt.
QJsonObject Scenario(const QJsonObject& refus = {}) {
  // Address, login mode and space are the same for each set; only the arguments vary.
  const auto parametres = [](const char16_t* protocole, const TGUID& id, const char16_t* nom, bool actif,
                             const char16_t* statut) {
    return QJsonObject{{u"protocole"_qs, QString::fromUtf16(protocole)},
                       {u"id"_qs, id.ToString()},
                       {u"nom"_qs, QString::fromUtf16(nom)},
                       {u"actif"_qs, actif},
                       {u"url_service"_qs, u"https://srv.lycee.fr/edt"_qs},
                       {u"modes"_qs, QJsonArray{u"ML_ModeAdministratif"_qs}},
                       {u"espaces"_qs, QJsonArray{2}},
                       {u"statut"_qs, QString::fromUtf16(statut)}};
  };
  return QJsonObject{
      {u"empreinte"_qs, kEmpreinteInconnue},
      {u"metadata_federation"_qs, u"<EntityDescriptor/>"_qs},
      {u"refus"_qs, refus},
      {u"delegations"_qs,
       QJsonArray{
           QJsonObject{{u"protocole"_qs, u"daCAS"_qs}, {u"url_service"_qs, u"https://srv.lycee.fr/cas"_qs}},
           QJsonObject{{u"protocole"_qs, u"daWsFed"_qs}, {u"url_service"_qs, u"https://srv.lycee.fr/adfs"_qs}},
           QJsonObject{{u"protocole"_qs, u"daEduConnect"_qs}, {u"modes"_qs, QJsonArray{u"ML_ModeEnseignant"_qs}}},
           QJsonObject{{u"protocole"_qs, u"daSAML"_qs},
                       {u"modes"_qs, QJsonArray{u"ML_ModeAdministratif"_qs, u"ML_ModeEnseignant"_qs}},
                       {u"espaces"_qs, QJsonArray{1, 2}},
                       {u"plusieurs"_qs, true},
                       {u"url_service"_qs, u"https://srv.lycee.fr/saml"_qs}}}},
      {u"parametres"_qs, QJsonArray{parametres(u"daSAML", kIdSaml, u"Shibboleth", true, u"scs_Contacte"),
                                    parametres(u"daCAS", kIdCas, u"ENT", false, u"scs_Inconnu"),
                                    parametres(u"daSAML", kIdEnCours, u"ADFS", false, u"scs_EnCours"),
                                    parametres(u"daEduConnect", TGUID::Parse("{0D0E0F10-1112-4314-9516-171819202122}"),
                                               u"EduConnect", true, u"scs_Inconnu")}}};
}

// The rows as "protocol|name|active", in order.
QStringList Lignes(const TGestionASDelegationsAuthentification& g) {
  // The first number is the enumerator's value and the last the active flag as 0 or 1: an inactive
  // CAS set named ENT gives "1|ENT|0". Comparing text lets a failed check print the whole table.
  QStringList lignes;
  for (const TypeGestionParametreDelegationAuth& p : g.Parametres())
    lignes << u"%1|%2|%3"_qs.arg(static_cast<int>(p.Protocole)).arg(p.Nom).arg(p.Actif);
  return lignes;
}

// Starts a test server in the launch mode given as parameter and hands the tests its delegation
// manager. A test calls Demarrer first, inside ASSERT_NO_FATAL_FAILURE, because a failed ASSERT
// there leaves only Demarrer and the test would go on with a null manager. The manager goes with
// the model held by essai, so gestion must not be used once essai is stopped or reset.
class GestionDelegations : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  // Done before Demarrer, so that the creators of the manager and of its providers are in place
  // when the model starts.
  GestionDelegations() {
    DeclarerClassesDelegationAS();
    InstallerDelegationAuthentification();
  }
  // The model goes first, while the creators it worked with are still installed. The creators are
  // then replaced by empty functions, since they are shared by the whole program and would
  // otherwise carry over to the tests that follow.
  ~GestionDelegations() override {
    essai.reset();
    for (uint8_t genre : {gdCas, gdWsFederation, gdSaml2}) InstallerCreationFournisseurDelegation(genre, {});
    InstallerCreationGestionnaire(gstDelegationsAuthentification, {});
  }
  // By default both the management and the integration service are offered; an empty list starts a
  // server that has neither.
  void Demarrer(const QJsonObject& scenario,
                const QStringList& services = {u"gestion_delegations"_qs, u"integration_delegation"_qs}) {
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(essai->DemarrerAvec(services, {{u"gestion_delegations"_qs, scenario}}, erreur)) << erreur.toStdString();
    // Only the test's own calls read the state.
    essai->Modele()->ActiverActualisation(false);
    gestion = essai->Modele()->GetObjet<TGestionASDelegationsAuthentification>();
    ASSERT_NE(gestion, nullptr);
    // The waits after a creation pass at once.
    gestion->SetSourceCompteur([t = TypeInstantCompteur{0}]() mutable { return t += 2 * kDelaiPasseAttenteCreation; });
  }
  // The methods called since the last look.
  QStringList NouveauxAppels() {
    QStringList methodes;
    const std::vector<QJsonObject> appels = essai->Appels(kMethodes);
    // The list of calls is read whole each time and vus says how much of it was already reported.
    // With 1 call seen and 4 recorded, the last 3 are returned and vus becomes 4. Calling the
    // method and ignoring its result therefore drops the calls made so far.
    for (size_t i = vus; i < appels.size(); ++i) methodes << appels[i].value(u"methode"_qs).toString();
    vus = appels.size();
    return methodes;
  }
  QJsonObject DernierAppel(const QString& methode) {
    const std::vector<QJsonObject> appels = essai->Appels({methode});
    // Without a call the object is empty and its fields read as undefined values, so a check on
    // them fails or compares with an empty text instead of reaching past the end of the list.
    return appels.empty() ? QJsonObject() : appels.back();
  }
  // Returns a counted reference, so the provider stays alive even if a later re-read drops its
  // row. Null means that no row has this identifier, which the deletion step relies on.
  IPtr<IFournisseurInformationDelegation> FournisseurDe(const TGUID& id) {
    for (const TypeGestionParametreDelegationAuth& p : gestion->Parametres())
      if (p.IdParametres == id) return p.FournisseurInformation;
    return nullptr;
  }

  std::unique_ptr<test::TModelePublicationEssai> essai;
  TGestionASDelegationsAuthentification* gestion = nullptr;
  size_t vus = 0;
};

// The state mirrors GetInfos: rows of the protocols with a factory in the
// order received, an EduConnect delegation giving no row nor modes, an
// unknown thumbprint keeping its text without a certificate.
TEST_P(GestionDelegations, LEtatReflèteLaReponse) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(Scenario()));
  // The model's refresh reads the state through the manager.
  essai->Modele()->ActiverActualisation(true);
  // This test goes through the model's own refresh where the others call Actualiser, hence the
  // wait for rows to appear. The refresh is switched off again afterwards so that no further read
  // changes the state under the checks.
  essai->Modele()->ForcerActualisation();
  ASSERT_TRUE(test::AttendreCondition(
      essai->Attente(), [&] { return !gestion->Parametres().isEmpty(); }, 10000));
  essai->Modele()->ActiverActualisation(false);
  // The scenario lists Shibboleth, ENT, ADFS and EduConnect. The rows expected are grouped by
  // protocol, 1 before 4, and the two SAML sets keep the scenario's order between them.
  EXPECT_EQ(Lignes(*gestion), (QStringList{u"1|ENT|0"_qs, u"4|Shibboleth|1"_qs, u"4|ADFS|0"_qs}));
  EXPECT_EQ(gestion->EmpreinteCertificat(), kEmpreinteInconnue);
  EXPECT_EQ(gestion->Certificat(), nullptr);
  EXPECT_EQ(gestion->Delegation(daEduConnect), nullptr);
  EXPECT_TRUE(gestion->ModesDeLoginPossibles(daEduConnect).EstVide());
  EXPECT_TRUE(gestion->ModesDeLoginPossibles(daSAML).Contient(TypeModeDeLogin::ML_ModeEnseignant));
  EXPECT_TRUE(gestion->EspacesPossibles(daSAML).Contient(1));
  EXPECT_TRUE(gestion->ProtocoleActif(daSAML));
  // A CAS set exists but is inactive: a protocol counts as active through the flag of a set, not
  // through its presence.
  EXPECT_FALSE(gestion->ProtocoleActif(daCAS));
  ASSERT_NE(gestion->FournisseurActif(daSAML), nullptr);
  EXPECT_EQ(gestion->FournisseurActif(daSAML)->GetNom(), u"Shibboleth"_qs);
  EXPECT_EQ(gestion->FournisseurActif(daCAS), nullptr);
  // Comes from the "plusieurs" field of the delegation; the CAS delegation does not have it and
  // reads as false.
  EXPECT_TRUE(gestion->PlusieursParametresPossibles(daSAML));
  EXPECT_FALSE(gestion->PlusieursParametresPossibles(daCAS));
  // These two read the configured sets and not what the delegation offers. The CAS delegation
  // names no mode or space, yet its set gives ML_ModeAdministratif and space 2. WS-Federation has
  // a delegation but no set, so both are empty.
  EXPECT_TRUE(gestion->ModesDeLoginProtocole(daCAS).Contient(TypeModeDeLogin::ML_ModeAdministratif));
  EXPECT_TRUE(gestion->EspacesProtocole(daCAS).Contient(2));
  EXPECT_TRUE(gestion->ModesDeLoginProtocole(daWsFed).EstVide());
  EXPECT_TRUE(gestion->EspacesProtocole(daWsFed).EstVide());

  const IPtr<IFournisseurInformationSaml> saml = Interroger<IFournisseurInformationSaml>(FournisseurDe(kIdSaml));
  ASSERT_NE(saml, nullptr);
  EXPECT_EQ(saml->GetStatutContactServeur(), TypeStatutContactServeur::scs_Contacte);
  // The address of the set itself; the one proposed by the delegation is seen below on a new
  // provider.
  EXPECT_EQ(saml->GetUrlDeService(), u"https://srv.lycee.fr/edt"_qs);
  EXPECT_EQ(saml->GetFederationMetadata(), u"<EntityDescriptor/>"_qs);
  // The check of a metadata address names the provider's set to the integration service.
  saml->VerifierUrlMetadata(TGUID::Parse("{22222222-3333-4444-8555-666666666666}"), u"https://idp/md.xml"_qs);
  // Polled, because the test does not count on the call having reached the server when
  // VerifierUrlMetadata returns. The assertion also guards the front() that follows against an
  // empty list.
  ASSERT_TRUE(test::AttendreCondition(
      essai->Attente(), [&] { return !essai->Appels({u"VerifierUrlMetadata"_qs}).empty(); }, 10000));
  const QJsonObject verification = essai->Appels({u"VerifierUrlMetadata"_qs}).front();
  EXPECT_EQ(verification.value(u"nom"_qs).toString(), u"Shibboleth"_qs);
  EXPECT_EQ(verification.value(u"url"_qs).toString(), u"https://idp/md.xml"_qs);

  // A provider still to be created: null identifier, empty name, unknown
  // status, no claim, the delegation's proposed address.
  const IPtr<IFournisseurInformationSaml> nouveau =
      Interroger<IFournisseurInformationSaml>(gestion->NouveauFournisseur(daSAML));
  ASSERT_NE(nouveau, nullptr);
  EXPECT_EQ(nouveau->GetIdParametres(), TGUID());
  EXPECT_TRUE(nouveau->GetNom().isEmpty());
  EXPECT_EQ(nouveau->GetStatutContactServeur(), TypeStatutContactServeur::scs_Inconnu);
  EXPECT_TRUE(nouveau->GetClaims().isEmpty());
  EXPECT_EQ(nouveau->GetUrlDeService(), u"https://srv.lycee.fr/saml"_qs);
  // The state holds no delegation object for EduConnect, so there is nothing to make a provider
  // from and the answer is null.
  EXPECT_EQ(gestion->NouveauFournisseur(daEduConnect), nullptr);
}

// A protocol that the server no longer sends leaves nothing behind: no
// row, delegation object, possible modes nor spaces.
TEST_P(GestionDelegations, UneRelectureOublieCeQueLeServeurNEnvoiePlus) {
  QJsonObject scenario = Scenario();
  // The server sends SAML in its first answer only, so two reads in a row see different states
  // with no command between them.
  scenario.insert(u"premiere_lecture_seule"_qs, QJsonArray{u"daSAML"_qs});
  ASSERT_NO_FATAL_FAILURE(Demarrer(scenario));
  gestion->Actualiser();
  // These two are assertions because the absence checked after the second read proves nothing if
  // SAML was missing from the first.
  ASSERT_NE(gestion->Delegation(daSAML), nullptr);
  ASSERT_FALSE(gestion->ModesDeLoginPossibles(daSAML).EstVide());
  gestion->Actualiser();
  EXPECT_EQ(Lignes(*gestion), QStringList{u"1|ENT|0"_qs});
  EXPECT_EQ(gestion->Delegation(daSAML), nullptr);
  EXPECT_TRUE(gestion->ModesDeLoginPossibles(daSAML).EstVide());
  EXPECT_TRUE(gestion->EspacesPossibles(daSAML).EstVide());
  EXPECT_FALSE(gestion->PlusieursParametresPossibles(daSAML));
  EXPECT_EQ(gestion->NouveauFournisseur(daSAML), nullptr);
  // CAS is still sent, so the second read drops only what has gone and not the whole table of
  // delegations.
  EXPECT_NE(gestion->Delegation(daCAS), nullptr);
}

// Each command reaches the server with its arguments and is followed by a
// full re-read that shows its effect.
TEST_P(GestionDelegations, ChaqueCommandeEstSuivieDUneRelecture) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(Scenario()));
  gestion->Actualiser();
  // Drops the read made by the setup, so that the first step sees only its own calls.
  NouveauxAppels();
  // One step of a sequence: commande runs, the methods received must then equal appels in number
  // and order, and verifier looks at the state after the re-read. The steps share one server and
  // one manager, so each starts from what the earlier ones left. Moving a step can break those
  // after it: once the deletion has run, for instance, there is no Shibboleth set left to modify.
  struct Cas {
    const char* nom;
    std::function<void()> commande;
    QStringList appels;
    std::function<void()> verifier;
  };
  const std::vector<Cas> table = {
      {"creation CAS",
       [&] {
         const IPtr<IFournisseurInformationCas> f =
             Interroger<IFournisseurInformationCas>(gestion->NouveauFournisseur(daCAS));
         f->SetNom(u"ENT 2"_qs);
         TypeParamAuthCas p;
         p.Initialiser();
         p.UrlServeurCas = u"https://ent.fr/cas"_qs;
         p.NomsAttributs[TypeAttributUtilisateurCas::aucNom] = u"sn"_qs;
         p.FiltresCategories[TypeProfilUtilisateurCas::pucParents].Valeurs =
             QStringList{u"Parent_A"_qs, u"Parent_B"_qs};
         // Emptied before one error is included, so that the check on eCAS_Conf_RNE shows that no
         // default error came back in the list.
         p.ErreursAEnvoyer = TypeListeErreursCAS();
         p.ErreursAEnvoyer.Inclure(TypeErreurCAS::eCAS_TicketManquant);
         f->SetParamAuthCas(p);
         gestion->CreerParametres(f.get());
       },
       {u"CreerParametresCas"_qs, u"GetInfos"_qs, u"GetInfos"_qs},
       [&] {
         EXPECT_TRUE(Lignes(*gestion).contains(u"1|ENT 2|0"_qs));
         // The settings crossed to the server and came back with the set.
         IPtr<IFournisseurInformationCas> cree;
         // Looked up by name, because the test does not know the identifier under which the server
         // stored the new set.
         for (const TypeGestionParametreDelegationAuth& l : gestion->Parametres())
           if (l.Nom == u"ENT 2"_qs) cree = Interroger<IFournisseurInformationCas>(l.FournisseurInformation);
         ASSERT_NE(cree, nullptr);
         const TypeParamAuthCas relu = cree->GetParamAuthCas();
         EXPECT_EQ(relu.UrlServeurCas, u"https://ent.fr/cas"_qs);
         EXPECT_EQ(relu.NomsAttributs[TypeAttributUtilisateurCas::aucNom], u"sn"_qs);
         EXPECT_EQ(relu.FiltresCategories[TypeProfilUtilisateurCas::pucParents].Valeurs,
                   (QStringList{u"Parent_A"_qs, u"Parent_B"_qs}));
         EXPECT_TRUE(relu.ErreursAEnvoyer.Contient(TypeErreurCAS::eCAS_TicketManquant));
         EXPECT_FALSE(relu.ErreursAEnvoyer.Contient(TypeErreurCAS::eCAS_Conf_RNE));
         EXPECT_EQ(DernierAppel(u"CreerParametresCas"_qs).value(u"url_serveur_cas"_qs).toString(),
                   u"https://ent.fr/cas"_qs);
         // The test never set this address: it is the one proposed by the CAS delegation, which
         // the new provider took over.
         EXPECT_EQ(DernierAppel(u"CreerParametresCas"_qs).value(u"url_service"_qs).toString(),
                   u"https://srv.lycee.fr/cas"_qs);
       }},
      {"creation WS-Federation, one pass of the wait",
       [&] {
         // The expected calls follow one count: a successful creation reads the state twice, and
         // each pass of the wait adds a read. CAS above has no pass and reads twice, this creation
         // has one and reads three times, and the set whose status stays at scs_EnCours goes to
         // the limit of 16 passes, 2 + 16 = 18 reads.
         const IPtr<IFournisseurInformationWsFed> f =
             Interroger<IFournisseurInformationWsFed>(gestion->NouveauFournisseur(daWsFed));
         f->SetNom(u"ADFS académie"_qs);
         // Starts from the provider's current settings and changes one field, so that the others
         // are sent back as they were.
         TypeParamAuthWsFed p = f->GetParamAuthWsFed();
         p.URLMetadataServeur = u"https://adfs.ac.fr/md.xml"_qs;
         f->SetParamAuthWsFed(p);
         gestion->CreerParametres(f.get());
       },
       {u"CreerParametresWsFed"_qs, u"GetInfos"_qs, u"GetInfos"_qs, u"GetInfos"_qs},
       [&] {
         EXPECT_TRUE(Lignes(*gestion).contains(u"2|ADFS académie|0"_qs));
         EXPECT_EQ(DernierAppel(u"CreerParametresWsFed"_qs).value(u"url_metadata"_qs).toString(),
                   u"https://adfs.ac.fr/md.xml"_qs);
       }},
      {"creation SAML, one pass of the wait",
       [&] {
         const IPtr<IFournisseurInformationSaml> f =
             Interroger<IFournisseurInformationSaml>(gestion->NouveauFournisseur(daSAML));
         f->SetNom(u"Okta"_qs);
         f->SetUrlMetadataServeur(u"https://idp/md.xml"_qs);
         f->SetLoginDirect(true);
         gestion->CreerParametres(f.get());
       },
       {u"CreerParametresSaml"_qs, u"GetInfos"_qs, u"GetInfos"_qs, u"GetInfos"_qs},
       [&] {
         EXPECT_TRUE(Lignes(*gestion).contains(u"4|Okta|0"_qs));
         const QJsonObject appel = DernierAppel(u"CreerParametresSaml"_qs);
         EXPECT_EQ(appel.value(u"url_metadata"_qs).toString(), u"https://idp/md.xml"_qs);
         EXPECT_TRUE(appel.value(u"login_direct"_qs).toBool());
       }},
      {"creation while the check runs: 16 passes", [&] { gestion->CreerParametres(FournisseurDe(kIdEnCours).get()); },
       QStringList{u"CreerParametresSaml"_qs} + QStringList(18, u"GetInfos"_qs), [] {}},
      {"creation and modification of protocols 0 and 3 send nothing; creation reads again",
       [&] {
         // A provider of the base class, whose protocol can be set at will. Neither daAucune nor
         // daEduConnect has a creation or modification command. The two reads expected come from
         // the two creations, one each; the modifications do not read at all.
         const IPtr<TFournisseurInformationsDelegation> f(
             Creer<TFournisseurInformationsDelegation>(TGUID(), u"EduConnect"_qs, false, TypeModesDeLogin(), 0,
                                                       TypeOrdinauxEspaces(), TypeOrdinauxEspaces(), nullptr));
         for (const TypeDelegationAuthentification p : {daAucune, daEduConnect}) {
           f->Protocole = p;
           gestion->CreerParametres(f.get());
           gestion->ModifierParametres(f.get());
         }
       },
       {u"GetInfos"_qs, u"GetInfos"_qs},
       [] {}},
      {"modification",
       [&] {
         // The provider comes from an existing row and keeps its identifier, which the command
         // carries: the server then renames that set, still active, and does not add another.
         const IPtr<IFournisseurInformationDelegation> f = FournisseurDe(kIdSaml);
         f->SetNom(u"Shibboleth 2"_qs);
         gestion->ModifierParametres(f.get());
       },
       {u"ModifierParametresSaml"_qs, u"GetInfos"_qs},
       [&] {
         EXPECT_TRUE(Lignes(*gestion).contains(u"4|Shibboleth 2|1"_qs));
         EXPECT_EQ(DernierAppel(u"ModifierParametresSaml"_qs).value(u"id"_qs).toString(), kIdSaml.ToString());
       }},
      {"activation",
       [&] { gestion->AffecterActif(daCAS, kIdCas, true); },
       {u"AffecterActif"_qs, u"GetInfos"_qs},
       [&] { EXPECT_TRUE(gestion->ProtocoleActif(daCAS)); }},
      {"assignment",
       [&] {
         // Both tables are indexed by protocol number and start empty. The assignment replaces
         // what was there and does not add to it: CAS gains ML_ModeEnseignant and loses
         // ML_ModeAdministratif.
         TypeParProtocole<TypeModesDeLogin> modes{};
         TypeParProtocole<TypeOrdinauxEspaces> espaces{};
         modes[static_cast<size_t>(daCAS)].Inclure(TypeModeDeLogin::ML_ModeEnseignant);
         espaces[static_cast<size_t>(daSAML)].Inclure(7);
         gestion->AffecterModesDeLoginOuEspaces(modes, espaces);
       },
       {u"AffecterModesDeLoginOuEspaces"_qs, u"GetInfos"_qs},
       [&] {
         EXPECT_TRUE(gestion->ModesDeLoginProtocole(daCAS).Contient(TypeModeDeLogin::ML_ModeEnseignant));
         EXPECT_FALSE(gestion->ModesDeLoginProtocole(daCAS).Contient(TypeModeDeLogin::ML_ModeAdministratif));
         EXPECT_TRUE(gestion->EspacesProtocole(daSAML).Contient(7));
         QStringList ordre;
         for (const QJsonValue a :
              DernierAppel(u"AffecterModesDeLoginOuEspaces"_qs).value(u"affectations"_qs).toArray())
           ordre << QString::number(a.toObject().value(u"protocole"_qs).toInt());
         // Protocols 1 to 4 are sent in ascending order, including 2 and 3, for which both tables
         // are empty; daAucune, number 0, is left out.
         EXPECT_EQ(ordre, (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}));
       }},
      {"deletion",
       [&] { gestion->SupprimerConfiguration(daSAML, kIdSaml); },
       {u"SupprimerConfiguration"_qs, u"GetInfos"_qs},
       [&] {
         // With the active SAML set gone, the inactive ones that remain do not make the protocol
         // active.
         EXPECT_EQ(FournisseurDe(kIdSaml), nullptr);
         EXPECT_FALSE(gestion->ProtocoleActif(daSAML));
       }},
      {"certificate cleared",
       [&] { gestion->AffecterCertificat(nullptr); },
       {u"AffecterEmpreinteCertificat"_qs, u"GetInfos"_qs},
       [&] {
         // Passing no certificate clears the thumbprint that the scenario had set, and the re-read
         // shows the empty text.
         EXPECT_TRUE(gestion->EmpreinteCertificat().isEmpty());
         EXPECT_EQ(DernierAppel(u"AffecterEmpreinteCertificat"_qs).value(u"empreinte"_qs).toString(), QString());
       }},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    c.commande();
    // Read before verifier runs, so that the list holds the calls of the command alone.
    EXPECT_EQ(NouveauxAppels(), c.appels);
    c.verifier();
  }
}

// Creation and modification show a failure of the server, creation then
// reads again and modification does not; the other commands let it reach
// their caller.
TEST_P(GestionDelegations, LesEchecsSontMontresOuRemontes) {
  const QString texte = u"Refusé par le serveur"_qs;
  QJsonObject refus;
  // GetInfos must keep working for the setup and the re-reads, so it is the one method not
  // refused. GetFederationMetadata is refused with the rest, which the last check of this test
  // needs.
  for (const QString& m : kMethodes)
    if (m != u"GetInfos"_qs) refus.insert(m, texte);
  ASSERT_NO_FATAL_FAILURE(Demarrer(Scenario(refus)));
  gestion->Actualiser();
  // Kept to show at the end that the refused commands left the rows as they were.
  const QStringList avant = Lignes(*gestion);
  NouveauxAppels();
  test::TMessagesProgramme messages;
  const QString montre = u"0||"_qs + texte;

  gestion->CreerParametres(gestion->NouveauFournisseur(daCAS).get());
  // A single read, where a successful CAS creation makes two: after a refusal the state is read
  // again once and no wait begins.
  EXPECT_EQ(NouveauxAppels(), (QStringList{u"CreerParametresCas"_qs, u"GetInfos"_qs}));
  EXPECT_EQ(messages->Messages, QStringList{montre});

  messages->Messages.clear();
  // The reference keeps the provider usable while its new name is being refused by the server.
  const IPtr<IFournisseurInformationDelegation> modifie = FournisseurDe(kIdSaml);
  modifie->SetNom(u"Shibboleth 2"_qs);
  gestion->ModifierParametres(modifie.get());
  EXPECT_EQ(NouveauxAppels(), QStringList{u"ModifierParametresSaml"_qs});
  EXPECT_EQ(messages->Messages, QStringList{montre});

  messages->Messages.clear();
  // A command whose failure must reach the caller, with the method that the server is expected to
  // have received.
  struct Remonte {
    const char16_t* methode;
    std::function<void()> commande;
  };
  const std::vector<Remonte> remontes = {
      {u"AffecterActif", [&] { gestion->AffecterActif(daSAML, kIdSaml, false); }},
      {u"SupprimerConfiguration", [&] { gestion->SupprimerConfiguration(daSAML, kIdSaml); }},
      {u"AffecterEmpreinteCertificat", [&] { gestion->AffecterCertificat(nullptr); }},
      {u"AffecterModesDeLoginOuEspaces", [&] { gestion->AffecterModesDeLoginOuEspaces({}, {}); }},
  };
  for (const Remonte& r : remontes) {
    const QString methode = QString::fromUtf16(r.methode);
    SCOPED_TRACE(methode.toStdString());
    try {
      // The exception must carry the server's text unchanged, so it is caught and compared and not
      // merely expected.
      r.commande();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), texte);
    }
    // No GetInfos follows the refused method: the exception leaves the command before its re-read.
    EXPECT_EQ(NouveauxAppels(), QStringList{methode});
  }
  EXPECT_TRUE(messages->Messages.isEmpty());
  // The new name given to the SAML provider above does not show here. The rows print their own
  // name, and no read has taken place since.
  EXPECT_EQ(Lignes(*gestion), avant);

  // A provider's metadata shows the failure and answers nothing.
  EXPECT_TRUE(Interroger<IFournisseurInformationSaml>(FournisseurDe(kIdSaml))->GetFederationMetadata().isEmpty());
  // The four commands before added no message, so the only one in the list comes from the metadata
  // request.
  EXPECT_EQ(messages->Messages, QStringList{montre});
}

// Without the service the state stays as it was, creation and the
// assignments raise, modification shows the error.
TEST_P(GestionDelegations, SansLeService) {
  // No scenario and no services: the server starts, but the delegation calls have nothing to
  // answer them.
  ASSERT_NO_FATAL_FAILURE(Demarrer({}, {}));
  gestion->Actualiser();
  EXPECT_TRUE(gestion->Parametres().isEmpty());
  // A bare provider of the base class, without the settings of a protocol; creation raises for it
  // all the same.
  const IPtr<IFournisseurInformationDelegation> f(Creer<TFournisseurInformationsDelegation>(
      TGUID(), QString(), false, TypeModesDeLogin(), 0, TypeOrdinauxEspaces(), TypeOrdinauxEspaces(), nullptr));
  EXPECT_THROW(gestion->CreerParametres(f.get()), Exception);
  EXPECT_THROW(gestion->AffecterActif(daSAML, kIdSaml, true), Exception);
  test::TMessagesProgramme messages;
  const IPtr<TParametresASDelegationSaml> parametres(Creer<TParametresASDelegationSaml>());
  // Built by hand, because without a delegation the manager has no provider to hand out. It
  // receives the model, as the metadata and address calls below go through the server.
  const IPtr<TFournisseurInformationsSaml> saml(
      Creer<TFournisseurInformationsSaml>(essai->Modele(), parametres.get(), nullptr));
  saml->SetNom(u"Shibboleth"_qs);
  gestion->ModifierParametres(saml.get());
  EXPECT_EQ(messages->Messages.size(), 1);
  // A provider's metadata and check ask nothing of a server without the services.
  EXPECT_TRUE(saml->GetFederationMetadata().isEmpty());
  saml->VerifierUrlMetadata(TGUID(), u"https://idp/md.xml"_qs);
  // Still the one message of the modification: neither the metadata request nor the address check
  // shows an error here.
  EXPECT_EQ(messages->Messages.size(), 1);
}

// The model goes while a creation waits for the metadata check: the wait
// stops at the end of its pass and nothing touches the manager again.
class GestionDelegationsEnProcessus : public GestionDelegations {};

TEST_P(GestionDelegationsEnProcessus, LAttenteSArreteQuandLeGestionnairePart) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(Scenario()));
  // Puts the real clock back. With the fixture's counter, the passes would end at once and the
  // timer below would have no wait to fire in.
  gestion->SetSourceCompteur(SourceCompteurSysteme());
  gestion->Actualiser();
  // The test holds its own reference, so the provider passed to CreerParametres stays alive when
  // the model and its manager go during that call.
  const IPtr<IFournisseurInformationDelegation> enCours = FournisseurDe(kIdEnCours);
  ASSERT_NE(enCours, nullptr);
  NouveauxAppels();
  bool parti = false;
  // A timer fires only from the event loop, so parti becomes true during CreerParametres only if
  // its wait keeps processing events. After Arreter the manager is gone, which is why the test
  // does not use gestion again once the creation returns.
  QTimer::singleShot(100, [&] {
    essai->Arreter();
    parti = true;
  });
  const TypeInstantCompteur debut = SourceCompteurSysteme()();
  gestion->CreerParametres(enCours.get());
  EXPECT_TRUE(parti);
  // A set at scs_EnCours would otherwise wait for 16 passes. Less than three shows that the wait
  // was cut short, and leaves room for the pass under way to finish.
  EXPECT_LT(SourceCompteurSysteme()() - debut, 3 * kDelaiPasseAttenteCreation);
}

// Runs each test once per launch mode and names the mode in the test's title, so that a failure
// tells which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Lancements, GestionDelegations, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });
// The derived fixture exists to have this separate list of launch modes. The tests of
// GestionDelegations are not repeated for it, since a parameterised test belongs to the fixture it
// was written for.
INSTANTIATE_TEST_SUITE_P(Lancement, GestionDelegationsEnProcessus,
                         testing::Values(test::TypeLancementServeurEssai::EnProcessus),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
