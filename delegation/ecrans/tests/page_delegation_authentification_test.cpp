// The delegation page against the test server's delegation management
// service: the server's states read into its lists and controls, their
// drawing, the commands that reach the server, the certificate's choice and
// import. What the model makes of any state is tested headless beside the
// model (delegation/tests/modele_page_delegation_test.cpp).
#include "delegation/ecrans/page_delegation_authentification.h"

#include "application/config_systeme/lancement_config_admin_windows.h"
#include "console/serveurs/gestion_serveur_administre_velmo.h"
#include "delegation/delegation_authentification_as.h"
#include "delegation/ecrans/frame_parametres_client_cas.h"
#include "delegation/ecrans/frame_parametres_client_federation.h"
#include "delegation/ecrans/tests/ecrans_delegation_essai.h"
#include "delegation/parametres_delegation_authentification.h"
#include "foundation/crypto/aide_certificat.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/ecrans/dialogues_certificats.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/utilisateur.h"
#include "testing/application_essai.h"
#include "testing/certificats_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/fiches_essai.h"
#include "testing/modele_publication_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/lists/grille/vue_grille.h"
#include "ui/lists/panneau/skin_liste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <tuple>

namespace orvane {
namespace {

using enum TypeDelegationAuthentification;
using TypeModeDeLogin::ML_ModeAdministratif;
using TypeModeDeLogin::ML_ModeEnseignant;

const TGUID kIdShibbolethPage = TGUID::Parse("{6B1E2F7A-3C4D-4E5F-8A9B-0C1D2E3F4A5B}");
const TGUID kIdEnt = TGUID::Parse("{1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D}");
const TGUID kIdAdfs = TGUID::Parse("{9F8E7D6C-5B4A-4938-A716-253443526170}");

// The calls that change something on the server. Appels filters on this list, so the reads made by
// refreshes do not count as commands. A new command has to be added here, otherwise the tests that
// expect nothing to be sent would not notice it.
const QStringList kCommandes = {
    u"AffecterEmpreinteCertificat"_qs, u"AffecterActif"_qs,         u"AffecterModesDeLoginOuEspaces"_qs,
    u"SupprimerConfiguration"_qs,      u"CreerParametresSaml"_qs,   u"ModifierParametresSaml"_qs,
    u"CreerParametresCas"_qs,          u"ModifierParametresCas"_qs, u"CreerParametresWsFed"_qs,
    u"ModifierParametresWsFed"_qs};

// CAS (one set allowed) and SAML (several) serve the administrative mode,
// SAML also the teachers and spaces 1 and 2; WS-Federation nothing;
// EduConnect, which the console does not edit, shows nothing. With sets: CAS "ENT" inactive, SAML "Shibboleth"
// active and "ADFS" inactive, SAML assigned to the administrative mode.
QJsonObject Scenario(bool avecParametres) {
  // Builds one set as the server describes it. The sets share a service address and the status
  // scs_Contacte; they differ in protocol, identifier, name, active mark and modes.
  const auto parametres = [](const char16_t* protocole, const TGUID& id, const char16_t* nom, bool actif,
                             const QJsonArray& modes) {
    return QJsonObject{{u"protocole"_qs, QString::fromUtf16(protocole)},
                       {u"id"_qs, id.ToString()},
                       {u"nom"_qs, QString::fromUtf16(nom)},
                       {u"actif"_qs, actif},
                       {u"url_service"_qs, u"https://srv.lycee.fr/edt"_qs},
                       {u"modes"_qs, modes},
                       {u"statut"_qs, u"scs_Contacte"_qs}};
  };
  QJsonArray liste;
  // The order is deliberately of no help to the page: Shibboleth, ENT, ADFS here, whereas the list
  // must show ENT under CAS, then ADFS and Shibboleth under SAML.
  if (avecParametres)
    liste = {parametres(u"daSAML", kIdShibbolethPage, u"Shibboleth", true, {u"ML_ModeAdministratif"_qs}),
             parametres(u"daCAS", kIdEnt, u"ENT", false, {}),
             parametres(u"daSAML", kIdAdfs, u"ADFS", false, {u"ML_ModeAdministratif"_qs})};
  // Only SAML carries "plusieurs". Without sets both CAS and SAML can add one; once ENT exists CAS
  // no longer can, while SAML with two sets still does.
  return QJsonObject{
      {u"empreinte"_qs, u"00112233445566778899AABBCCDDEEFF00112233"_qs},
      {u"delegations"_qs,
       QJsonArray{
           QJsonObject{{u"protocole"_qs, u"daCAS"_qs},
                       {u"modes"_qs, QJsonArray{u"ML_ModeAdministratif"_qs}},
                       {u"url_service"_qs, u"https://srv.lycee.fr/cas"_qs}},
           QJsonObject{{u"protocole"_qs, u"daWsFed"_qs}, {u"url_service"_qs, u"https://srv.lycee.fr/adfs"_qs}},
           QJsonObject{{u"protocole"_qs, u"daEduConnect"_qs}, {u"modes"_qs, QJsonArray{u"ML_ModeEnseignant"_qs}}},
           QJsonObject{{u"protocole"_qs, u"daSAML"_qs},
                       {u"modes"_qs, QJsonArray{u"ML_ModeAdministratif"_qs, u"ML_ModeEnseignant"_qs}},
                       {u"espaces"_qs, QJsonArray{1, 2}},
                       {u"plusieurs"_qs, true},
                       {u"url_service"_qs, u"https://srv.lycee.fr/saml"_qs}}}},
      {u"parametres"_qs, liste}};
}

// What the settings forms of the test are told, and how they answer.
struct TypeReglagesEssai {
  // The answer Executer gives: true stands for a form closed with OK, false for a cancelled one.
  bool Valider = false;
  bool Reinitialiser = false;
  // Written to the provider on validation. Left empty, it leaves the provider's name as it was.
  QString Nom;
  // Gets one entry for each initialised form, its title with a suffix when read-only. Tests read
  // from it both how many forms opened and how.
  QStringList Ouvertures;
};

// A settings form that answers from the test's record.
class TFicheReglagesEssai : public QObject, public IFrameASParametresDelegation {
 public:
  // The record is held by reference: a test can change the answers between two openings, and the
  // record must outlive the forms.
  TFicheReglagesEssai(TypeReglagesEssai& reglages, IFournisseurInformationDelegation* fournisseur)
      : FReglages(reglages), FFournisseur(fournisseur) {}
  bool CertificatAReinitialiser() override { return FReglages.Reinitialiser; }
  void Initialiser(bool lectureSeule, const QString& titre, ICertificat*) override {
    FReglages.Ouvertures << titre + (lectureSeule ? u" (lecture seule)"_qs : QString());
  }
  // Answers at once without opening a window, so no pilot is needed. The name is written before
  // returning true, since the caller sends the provider's values after a validated form.
  bool Executer() override {
    if (FReglages.Valider && !FReglages.Nom.isEmpty()) FFournisseur->SetNom(FReglages.Nom);
    return FReglages.Valider;
  }

 private:
  TypeReglagesEssai& FReglages;
  IFournisseurInformationDelegation* FFournisseur;
};

// The SAML provider whose forms answer from the test's record.
class TFournisseurReglagesEssai : public TFournisseurFrameParametresDelegationSaml_ {
 public:
  TFournisseurReglagesEssai(TGestionServeurAdministre* serveur, IMonsieurFiche* aide, TypeReglagesEssai& reglages)
      : TFournisseurFrameParametresDelegationSaml_(serveur, aide), FReglages(reglages) {}

 protected:
  // Only the form is replaced. The rest of the SAML provider is inherited, so the page follows its
  // real path up to opening the settings.
  QObject* CreerFrame(IFournisseurInformationDelegation* fournisseur) override {
    return new TFicheReglagesEssai(FReglages, fournisseur);
  }

 private:
  TypeReglagesEssai& FReglages;
};

// The base page's spaces with names of their own.
class TPageEssai : public TFrameDelegationAuthentificationKel {
 public:
  using TFrameDelegationAuthentificationKel::TFrameDelegationAuthentificationKel;
  // The base class gives an empty name to a space, as FabriqueDuModele checks, and the rows of the
  // grid could not be told apart in the expected lists.
  QString NomEspace(TypeOrdinalEspace espace) override { return u"Espace "_qs + QString::number(espace); }
};

// Puts the page over a started server and model, and observes it from three sides: the page's
// tables and controls, the commands the server received and the messages shown. Tests that replace
// the settings forms call InstallerReglages before Demarrer. Helpers look rows up by name because
// row numbers can change when a command refreshes the page.
class PageDelegation : public testing::Test {
 protected:
  // The page works on the model owned by essai and must be gone before it.
  ~PageDelegation() override {
    page.reset();
    essai.reset();
  }

  // Each flag fixes one part of the server's state: sets defined, publication active, server on
  // this machine. Calling it again starts over with a new server, the page being released before
  // the model it uses. Callers wrap it so that a fatal check in here ends the test too.
  void Demarrer(bool avecParametres, bool publie, bool local, const QString& prefixe = {}) {
    page.reset();
    messages.reset();
    essai.reset();
    essai = std::make_unique<test::TModelePublicationEssai>(test::TypeLancementServeurEssai::EnProcessus,
                                                            QString::fromUtf8(OV_SERVEUR_ESSAI));
    essai->Local = local;
    QString erreur;
    QJsonObject scenario = Scenario(avecParametres);
    // insert replaces the value already present, so a test's own thumbprint takes the place of the
    // scenario's default.
    if (!empreinte.isEmpty()) scenario.insert(u"empreinte"_qs, empreinte);
    ASSERT_TRUE(essai->DemarrerAvec(
        {u"publication"_qs, u"gestion_delegations"_qs},
        {{u"gestion_delegations"_qs, scenario}, {u"publication"_qs, QJsonObject{{u"actif"_qs, publie}}}}, erreur))
        << erreur.toStdString();
    essai->Modele()->ActiverActualisation(false);
    auto* gestion = essai->Modele()->GetObjet<TGestionASDelegationsAuthentification>();
    ASSERT_NE(gestion, nullptr);
    gestion->Actualiser();
    // The publication state is read and confirmed before the page exists, so a published test sees
    // the page built in that state and not switched to it later.
    if (publie) {
      essai->Gestion()->Actualiser();
      ASSERT_TRUE(essai->Gestion()->Actif());
    }
    // Built last, over data that has already been read. Two login modes are asked for; the two
    // spaces the scenario gives to SAML add two more rows to the grid.
    page.reset(TOvSkinFrame::Construire<TPageEssai>(
        &proprietaire, essai->Modele(), essai->Attente(), fiches.get(), nullptr,
        std::vector<TypeModeDeLogin>{ML_ModeAdministratif, ML_ModeEnseignant},
        std::vector<TypeGenreEspace>{TypeGenreEspace::Espace_Professeur, TypeGenreEspace::Espace_Parent}, prefixe,
        u"Explication"_qs));
    // Commands received so far are counted as seen, so the first NouvellesCommandes of a test
    // returns only what the test caused.
    vus = essai->Appels(kCommandes).size();
    // After the login, whose own messages come and go.
    messages.emplace();
  }

  // The SAML settings forms answer from the record.
  static void InstallerReglages(TypeReglagesEssai& reglages) {
    // The factory keeps a reference to the record, which must stay alive as long as forms can be
    // created. It replaces the SAML entry only; CAS keeps its real screen.
    InstallerCreationFournisseurFrameParametres(daSAML, [&](TGestionServeurAdministre* modele, IMonsieurFiche* aide) {
      return IPtr<TFournisseurFrameParametresDelegation>(Creer<TFournisseurReglagesEssai>(modele, aide, reglages));
    });
  }
  // The list's lines as the page reads them from the server: "name" or
  // "name+" for a protocol row that can add a set.
  QStringList LignesListe() const {
    // Lines count from 1. A row whose parent number is 0 is a protocol; a set is indented by two
    // spaces, giving "  ENT". The "+" is added to protocol rows only.
    QStringList lignes;
    TTableAffParametreDelegation* table = page->ModelePage().Table();
    for (int32_t l = 1; l <= table->NombreLignes(); ++l) {
      const TypeAffParametreDelegation a = table->LireArticle(table->LigneEnNumero(l));
      lignes << (a.FNumeroPere == 0 ? a.FNom + (a.FAjoutPossible ? u"+"_qs : QString()) : u"  "_qs + a.FNom);
    }
    return lignes;
  }
  // Per grid row, its usable columns' titles and the assigned one's after "=".
  QStringList Grille() const {
    // Column 0 holds the mode's name, so the loop starts at 1. A row where SAML and "Aucune" can
    // be chosen and nothing is assigned reads as the mode's name, ":", the SAML title,
    // ",Aucune=Aucune". The usable cells and the assigned one are worked out separately, so an
    // assignment to an unusable column would show.
    QStringList lignes;
    const TModelePageDelegation& modele = page->ModelePage();
    const TVueGrille grille = page->ListeAffectations()->Vue();
    for (size_t l = 0; l < modele.LignesAffectation().size(); ++l) {
      QStringList usables;
      QString affecte;
      for (int32_t c = 1; c < grille.ColCount(); ++c) {
        auto* colonne = dynamic_cast<TInfoColonneDelegation*>(grille.GetColonneAffichee(c));
        if (!colonne) continue;
        if (modele.CelluleUtilisable(static_cast<int32_t>(l), colonne->Protocole())) usables << colonne->Nom;
        if (modele.LignesAffectation()[l].TypeDelegation == colonne->Protocole()) affecte = colonne->Nom;
      }
      lignes << modele.LignesAffectation()[l].NomEspace + u':' + usables.join(u',') + u'=' + affecte;
    }
    return lignes;
  }
  // Returns 0 when no row has the name, which tests use to check that a set has disappeared. The
  // first match wins, so the names in a scenario must differ.
  uint32_t NumeroDe(const QString& nom) const {
    for (auto e = page->ModelePage().Table()->GetEnumerateur(); e.MoveNext();)
      if (e.Article()->FContenu.FNom == nom) return e.Numero();
    return 0;
  }
  // The line (0 first) of the row.
  int32_t LigneDe(const QString& nom) const { return page->ModelePage().Table()->NumeroEnLigne(NumeroDe(nom)) - 1; }
  // The commands the server received since the last look.
  std::vector<QJsonObject> NouvellesCommandes() {
    // Looking consumes: with vus at 3 and five commands received, it returns the last two and
    // moves vus to 5. A second call right after returns nothing, so a test that needs the result
    // twice must keep it.
    std::vector<QJsonObject> appels = essai->Appels(kCommandes);
    appels.erase(appels.begin(), appels.begin() + static_cast<std::ptrdiff_t>(vus));
    vus += appels.size();
    return appels;
  }

  // Declared first and so destroyed last, once the page and the model that use the installed
  // screens are gone.
  test::TEcransDelegationInstalles ecrans;
  // The owner given to the page. It is declared before it and outlives it; the page is released
  // through its own pointer.
  QWidget proprietaire;
  IPtr<test::TFichesEssai> fiches = Creer<test::TFichesEssai>();
  std::unique_ptr<test::TModelePublicationEssai> essai;
  std::unique_ptr<TFrameASDelegationAuthentification> page;
  std::optional<test::TMessagesProgramme> messages;
  // How many of the server's recorded commands have already been looked at. Demarrer sets it anew,
  // each server having its own record.
  size_t vus = 0;
  // The server's thumbprint when not empty; sets added to the scenario's.
  QString empreinte;
};

// The lists, the grid's usable cells and the buttons over the server's states.
TEST_F(PageDelegation, LignesEtCellulesSelonLEtatDuServeur) {
  const QString cas = Format(SProtocoleDelegation, {NomProtocole(daCAS)});
  const QString saml = Format(SProtocoleDelegation, {NomProtocole(daSAML)});
  const QString nCas = NomProtocole(daCAS), nSaml = NomProtocole(daSAML);
  struct Cas {
    const char* nom;
    bool avecParametres, publie, local;
    QStringList liste, grille;
    bool boutonsCertificat, grilleActive, panneauBoutons;
  };
  // Without a set no protocol can be chosen, and "Aucune" is both the only usable column and the
  // assigned one.
  const QStringList grilleSansParametres = {u"Mode administratif:Aucune=Aucune"_qs, u"Mode enseignant:Aucune=Aucune"_qs,
                                            u"Espace 1:Aucune=Aucune"_qs, u"Espace 2:Aucune=Aucune"_qs};
  // CAS is missing although it serves the administrative mode: its only set, ENT, is inactive.
  // SAML has Shibboleth active, so it is usable in all four rows, but only the administrative mode
  // is assigned to it. arg replaces both %1 of the first text.
  const QStringList grilleAvecParametres = {
      u"Mode administratif:%1,Aucune=%1"_qs.arg(nSaml), u"Mode enseignant:%1,Aucune=Aucune"_qs.arg(nSaml),
      u"Espace 1:%1,Aucune=Aucune"_qs.arg(nSaml), u"Espace 2:%1,Aucune=Aucune"_qs.arg(nSaml)};
  const QStringList listeAvecParametres = {cas, u"  ENT"_qs, saml + u'+', u"  ADFS"_qs, u"  Shibboleth"_qs};
  // The last three values vary separately. The certificate buttons need at least one set and an
  // unpublished server, the grid only an unpublished server, and the panel of certificate buttons
  // is hidden for a remote server whatever the sets.
  const Cas table[] = {
      {"no set, local", false, false, true, {cas + u'+', saml + u'+'}, grilleSansParametres, false, true, true},
      {"sets, local", true, false, true, listeAvecParametres, grilleAvecParametres, true, true, true},
      {"sets, remote", true, false, false, listeAvecParametres, grilleAvecParametres, true, true, false},
      {"sets, published", true, true, true, listeAvecParametres, grilleAvecParametres, false, false, true},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    ASSERT_NO_FATAL_FAILURE(Demarrer(c.avecParametres, c.publie, c.local));
    EXPECT_EQ(LignesListe(), c.liste);
    EXPECT_EQ(Grille(), c.grille);
    EXPECT_EQ(page->BtnGestionCertificat()->isEnabled(), c.boutonsCertificat);
    EXPECT_EQ(page->BtnImporterCertificat()->isEnabled(), c.boutonsCertificat);
    EXPECT_EQ(page->ListeAffectations()->isEnabled(), c.grilleActive);
    // The page is not shown in this test, so the panel's own hidden mark is read; isVisible would
    // be false in every row.
    EXPECT_EQ(!page->PnlConteneurBoutonCertificat()->isHidden(), c.panneauBoutons);
    // The grid's columns: the modes, the protocols serving something, "Aucune".
    QStringList colonnes;
    const TVueGrille grille = page->ListeAffectations()->Vue();
    for (int32_t col = 0; col < grille.ColCount(); ++col) colonnes << grille.GetColonneAffichee(col)->Nom;
    // WS-Federation is on the server but serves no mode or space, and EduConnect is not edited
    // here, so neither has a column. The list is the same in all four states, including the one
    // without sets.
    EXPECT_EQ(colonnes, (QStringList{u"Mode de connexion"_qs, nCas, nSaml, u"Aucune"_qs}));
    // Both delegation columns share the merged title over their own.
    auto* colonneSaml = dynamic_cast<TInfoColonneDelegation*>(grille.GetColonneAffichee(2));
    ASSERT_NE(colonneSaml, nullptr);
    EXPECT_EQ(colonneSaml->TitreLigne(0), u"Délégation d'authentification"_qs);
    EXPECT_EQ(colonneSaml->TitreLigne(1), nSaml);
  }
}

TEST_F(PageDelegation, LibellesEtExplication) {
  // The prefix is joined to the explanation by a line break, which the first check verifies.
  ASSERT_NO_FATAL_FAILURE(Demarrer(false, false, true, u"Préfixe"_qs));
  EXPECT_EQ(page->LabelExplication()->Caption(), u"Préfixe\r\nExplication"_qs);
  EXPECT_EQ(page->GrpDelegations()->Caption(), u"Gestion des délégations"_qs);
  EXPECT_EQ(page->GrpCertificat()->Caption(), u"Gestion du certificat"_qs);
  EXPECT_EQ(page->LabelObjetCertificat()->Caption(), u"Objet du certificat"_qs);
  EXPECT_EQ(page->BtnGestionCertificat()->Caption(), u"Choisir un certificat"_qs);
  EXPECT_EQ(page->BtnImporterCertificat()->Caption(), u"Importer un certificat"_qs);
  EXPECT_EQ(page->LabelModeLoginEspaces()->Caption(), u"Choix de la délégation en fonction du mode de connexion"_qs);
  page->BtnAideCertificat()->click();
  EXPECT_EQ(fiches->Montrees, QStringList{u"MFicheCertificatAdfs"_qs});
}

// Both lists paint their rows, checks, greyed cells and titles; the names
// hint at their settings.
TEST_F(PageDelegation, DessinDesListes) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
  // Given a real size and shown, so that both lists are laid out before they are grabbed and
  // measured.
  page->resize(900, 700);
  page->show();
  // A non-null image shows only that the painting ran to its end; the pixels themselves are not
  // compared.
  EXPECT_FALSE(page->ListeParametresDelegations()->grab().isNull());
  EXPECT_FALSE(page->ListeAffectations()->grab().isNull());
  // A set's name hints at its settings; a protocol row has no hint.
  int32_t largeur = 0;
  TOvSkinListe* liste = page->ListeParametresDelegations();
  EXPECT_EQ(liste->SurAccederHint(nullptr, 2, LigneDe(u"ADFS"_qs) + 1, u"Nom délégation"_qs, largeur),
            u"Configurer le protocole"_qs);
  EXPECT_EQ(liste->SurAccederHint(nullptr, 2, 1, u"Nom délégation"_qs, largeur), QString());
  // The grid shows every row without scrolling.
  const TVueGrille grille = page->ListeAffectations()->Vue();
  // Row 0's height is multiplied by the number of rows, titles included: the widget has to be at
  // least that high for no row to need scrolling.
  EXPECT_GE(grille.Widget()->height(), grille.GetRowHeights(0) * grille.RowCount())
      << page->ListeAffectations()->height();
}

// Each set shows its settings button, which opens the set's settings; a
// protocol row that may still define a set shows its add button, which
// opens the settings of a new set.
TEST_F(PageDelegation, BoutonsDessinesDeLaListe) {
  TypeReglagesEssai reglages;
  // Put in place before the model starts. Valider stays false, so the forms opened by the clicks
  // count as cancelled and no command may follow.
  InstallerReglages(reglages);
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
  proprietaire.resize(900, 700);
  page->resize(900, 700);
  // The page is shown through its owner and the test waits for the window to be exposed, because
  // the clicks below are real mouse events at positions in the grid.
  proprietaire.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&proprietaire));
  const TVueGrille grille = page->ListeParametresDelegations()->Vue();
  // Painted at once so that the drawn buttons and their bounds can be read below without waiting
  // for a paint event.
  page->ListeParametresDelegations()->PeindreGrille();
  QStringList lignes;
  for (int32_t l = 1; l <= grille.NombreLignes(); ++l) {
    const Cardinal numero = grille.NumeroArticleDeLigne(l);
    QString ligne = page->ModelePage().Table()->LireArticle(numero).FNom;
    // A row without a settings button gives null here, and the expected list shows that this is
    // the case of the two protocol rows.
    if (TDrawButton* bouton = page->BoutonParametres(numero)) {
      ligne += u" ["_qs + bouton->GetHint() + u']';
      EXPECT_TRUE(bouton->GetVisible()) << ligne.toStdString();
    }
    TypeInfoCumul cumul;
    if (page->ModelePage().Table()->GetInfosCumul(numero, cumul) && !cumul.BoutonsCumul.empty()) ligne += u" [+]"_qs;
    lignes << ligne;
  }
  const QString cas = Format(SProtocoleDelegation, {NomProtocole(daCAS)});
  const QString saml = Format(SProtocoleDelegation, {NomProtocole(daSAML)});
  // Only the SAML row keeps an add button: CAS allows one set and already has ENT.
  EXPECT_EQ(lignes, (QStringList{cas, u"ENT [Configurer le protocole]"_qs, saml + u" [+]"_qs,
                                 u"ADFS [Configurer le protocole]"_qs, u"Shibboleth [Configurer le protocole]"_qs}));

  const QString titre = u"Définir une délégation "_qs + saml;
  TDrawButton* bouton = page->BoutonParametres(NumeroDe(u"Shibboleth"_qs));
  ASSERT_NE(bouton, nullptr);
  // The buttons are drawn by the grid and are not widgets of their own, so the click goes to the
  // grid's widget at the centre of the button's bounds.
  QTest::mouseClick(grille.Widget(), Qt::LeftButton, {}, bouton->GetBoundsRect().center());
  // The form does not have to open within the click itself, so the test waits until the record
  // shows it.
  EXPECT_TRUE(test::AttendreCondition(
      essai->Attente(), [&] { return !reglages.Ouvertures.isEmpty(); }, 5000));
  EXPECT_EQ(reglages.Ouvertures, QStringList{titre});

  const Cardinal ligneSaml = NumeroDe(saml);
  TypeInfoCumul cumul;
  ASSERT_TRUE(page->ModelePage().Table()->GetInfosCumul(ligneSaml, cumul));
  // The add button has no object to ask for its bounds: the height comes from the row's cell and
  // the position across from XBoutonCumul, plus two pixels to land inside it.
  const int32_t y = grille.CellRect(0, grille.RowDeNumero(ligneSaml), false).center().y();
  QTest::mouseClick(grille.Widget(), Qt::LeftButton, {}, QPoint(grille.XBoutonCumul(cumul, bcPlus) + 2, y));
  EXPECT_TRUE(test::AttendreCondition(
      essai->Attente(), [&] { return reglages.Ouvertures.size() == 2; }, 5000));
  // Both openings carry the same title, since it names the protocol and not the set, whether the
  // set exists or is new.
  EXPECT_EQ(reglages.Ouvertures, QStringList(2, titre));
  EXPECT_TRUE(NouvellesCommandes().empty());
}

// A click in the grid sends every assignment at once; the active mark sends
// opposite values; a published server answers the message and sends nothing.
TEST_F(PageDelegation, AffectationsEtActivation) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
  const TVueGrille grille = page->ListeAffectations()->Vue();
  int32_t colSaml = -1;
  // The column is searched by its title, as its place depends on which protocols serve something.
  // The check after the loop excludes both "not found" (-1) and column 0, which holds the modes.
  for (int32_t col = 0; col < grille.ColCount(); ++col)
    if (grille.GetColonneAffichee(col)->Nom == NomProtocole(daSAML)) colSaml = col;
  ASSERT_GT(colSaml, 0);
  // Teachers' row (row 1 of the lines, under two title rows) to SAML.
  EXPECT_FALSE(page->ListeAffectations()->SurRequeteModification(nullptr, TListCoord{colSaml, 3}));
  std::vector<QJsonObject> appels = NouvellesCommandes();
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0].value(u"methode"_qs).toString(), u"AffecterModesDeLoginOuEspaces"_qs);
  EXPECT_EQ(page->ModelePage().LignesAffectation()[1].TypeDelegation, daSAML);
  // The command carries the assignments as a whole. The administrative mode must therefore still
  // be there beside the newly assigned teachers' mode; sending only the changed row would lose it.
  EXPECT_TRUE(page->Gestion()->ModesDeLoginProtocole(daSAML).Contient(ML_ModeEnseignant));
  EXPECT_TRUE(page->Gestion()->ModesDeLoginProtocole(daSAML).Contient(ML_ModeAdministratif));
  // An unusable cell (CAS has no active set) sends nothing.
  page->CliquerAffectation(1, 2);
  EXPECT_TRUE(NouvellesCommandes().empty());

  const uint32_t adfs = NumeroDe(u"ADFS"_qs);
  page->BasculerActif(adfs);
  // The number is looked up again because the first command may have rebuilt the table. The second
  // toggle has to start from the state left by the first for the two values to be opposite.
  page->BasculerActif(NumeroDe(u"ADFS"_qs));
  appels = NouvellesCommandes();
  ASSERT_EQ(appels.size(), 2u);
  EXPECT_EQ(appels[0].value(u"methode"_qs).toString(), u"AffecterActif"_qs);
  EXPECT_NE(appels[0].value(u"actif"_qs), appels[1].value(u"actif"_qs));

  // A new server, published this time. Both the active mark and the definition of a new set must
  // stop at the message, which explains the two identical entries expected.
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, true, true));
  (*messages)->Messages.clear();
  page->BasculerActif(NumeroDe(u"ADFS"_qs));
  page->DefinirParametres(NumeroDe(Format(SProtocoleDelegation, {NomProtocole(daSAML)})));
  EXPECT_TRUE(NouvellesCommandes().empty());
  EXPECT_EQ((*messages)->Messages,
            QStringList(2, u"3||Cette commande n'est pas disponible si le serveur est publié."_qs));
}

// A settings form opens with its title (read-only while published); a
// validated one is sent, after clearing the certificate when it asks so; a
// cancelled one sends nothing; a new set is created.
TEST_F(PageDelegation, EcransDeReglages) {
  TypeReglagesEssai reglages;
  InstallerReglages(reglages);
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
  // Replaces the clock by a counter that jumps two kDelaiPasseAttenteCreation at each reading: 2
  // times the delay, then 4, then 6. A wait measured with it is over at the next reading, so the
  // creation below does not hold the test up.
  page->Gestion()->SetSourceCompteur(
      [t = TypeInstantCompteur{0}]() mutable { return t += 2 * kDelaiPasseAttenteCreation; });
  const QString titre = u"Définir une délégation "_qs + Format(SProtocoleDelegation, {NomProtocole(daSAML)});
  // Returns the names of the commands sent since its last call, so each step below checks its own
  // share and leaves nothing for the next.
  const auto methodes = [&] {
    QStringList m;
    for (const QJsonObject& a : NouvellesCommandes()) m << a.value(u"methode"_qs).toString();
    return m;
  };

  // Valider is still false: the form opens, is recorded and counts as cancelled, so nothing may be
  // sent.
  page->ConfigurerParametres(NumeroDe(u"Shibboleth"_qs));
  EXPECT_EQ(methodes(), QStringList());

  reglages.Valider = true;
  reglages.Reinitialiser = true;
  reglages.Nom = u"Shibboleth 2"_qs;
  page->ConfigurerParametres(NumeroDe(u"Shibboleth"_qs));
  // The order matters: the certificate is cleared first and the set changed afterwards. The page
  // must also reflect it at once, with an empty thumbprint and an empty certificate subject.
  EXPECT_EQ(methodes(), (QStringList{u"AffecterEmpreinteCertificat"_qs, u"ModifierParametresSaml"_qs}));
  EXPECT_TRUE(page->Gestion()->EmpreinteCertificat().isEmpty());
  EXPECT_TRUE(page->EditObjetCertificat()->Text().isEmpty());
  EXPECT_NE(NumeroDe(u"Shibboleth 2"_qs), 0u);

  reglages.Reinitialiser = false;
  reglages.Nom = u"Nouveau"_qs;
  // Called on the protocol's row rather than on a set's, which is what turns the same form into
  // the creation of a new set.
  page->DefinirParametres(NumeroDe(Format(SProtocoleDelegation, {NomProtocole(daSAML)})));
  EXPECT_EQ(methodes(), QStringList{u"CreerParametresSaml"_qs});
  EXPECT_NE(NumeroDe(u"Nouveau"_qs), 0u);
  // Three forms so far: the cancelled one, the validated one and the new set's.
  EXPECT_EQ(reglages.Ouvertures, QStringList(3, titre));

  ASSERT_NO_FATAL_FAILURE(Demarrer(true, true, true));
  reglages.Ouvertures.clear();
  reglages.Valider = false;
  // On a published server an existing set can still be looked at, in read-only, whereas defining a
  // new one is refused with a message as AffectationsEtActivation checks.
  page->ConfigurerParametres(NumeroDe(u"Shibboleth"_qs));
  EXPECT_EQ(reglages.Ouvertures, QStringList{titre + u" (lecture seule)"_qs});
}

// The real settings screens of the page's protocols (CAS, SAML), validated after what the user
// did: a command reaches the server only for what changed; an empty name is
// refused, the form then cancelled; the server's certificate is cleared only
// when the user accepted to lose the one the screen held.
TEST_F(PageDelegation, CommandesSelonLesChangements) {
  // A certificate for the sets' service host, put in the machine stores of
  // each run's own roots (the test server's start gives them).
  const test::TCertificatEssai racine = test::Emettre(test::Options().Cn(u"Racine"_qs).Ca(true), nullptr);
  // Names the host of the sets' service address and is signed by the root above, so that it fits
  // the address once both are in the machine's stores.
  const test::TCertificatEssai serveur = test::Emettre(
      test::Options().Cn(u"srv.lycee.fr"_qs).Dns({u"srv.lycee.fr"_qs}).Eku("serverAuth").Serie(QByteArray("5352")),
      &racine);
  // Given to the scenario as the server's thumbprint in the rows with a certificate. The model
  // then finds the matching certificate in the store.
  const QString empreinteMachine = THlpCertificat::EmpreinteSha1DeCertificat(serveur.AvecCle().get());

  enum class Saisie { Rien, Nom, NomVide, AutreService };
  struct Cas {
    const char* nom;
    const char16_t* ensemble;
    bool certificatDeLaMachine;
    Saisie saisie;
    QStringList commandes;
  };
  const QString casModifie = u"ModifierParametresCas"_qs;
  // The unchanged rows click OK too: being validated is not enough to send a command. In the last
  // row the host stays the same but the address becomes plain http, and the user accepts to give
  // the certificate up, so clearing it comes before the change of the set.
  const Cas table[] = {
      {"CAS unchanged", u"ENT", false, Saisie::Rien, {}},
      {"CAS renamed", u"ENT", false, Saisie::Nom, {casModifie}},
      {"CAS empty name", u"ENT", false, Saisie::NomVide, {}},
      {"SAML unchanged", u"Shibboleth", false, Saisie::Rien, {}},
      {"SAML renamed", u"Shibboleth", false, Saisie::Nom, {u"ModifierParametresSaml"_qs}},
      {"SAML empty name", u"Shibboleth", false, Saisie::NomVide, {}},
      {"CAS renamed, certificate kept", u"ENT", true, Saisie::Nom, {casModifie}},
      {"CAS, certificate given up",
       u"ENT",
       true,
       Saisie::AutreService,
       {u"AffecterEmpreinteCertificat"_qs, casModifie}},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.nom);
    // Has to be set before Demarrer, which puts it into the scenario. The empty value brings back
    // the default thumbprint for the rows without a certificate.
    empreinte = c.certificatDeLaMachine ? empreinteMachine : QString();
    ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
    // The stores can be filled only after the start, when the run has its own roots. The refresh
    // that follows lets the model find the certificate that it could not see while starting.
    if (c.certificatDeLaMachine) {
      OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(racine.SansCle().get(), QString());
      OuvrirMagasinCertificats(u"MY"_qs, true)->Ajouter(serveur.AvecCle().get(), QString());
      page->Gestion()->Actualiser();
    }
    // Checks the premise of the row. The scenario's default thumbprint matches no certificate in
    // the store, so the model must hold none in the other rows.
    ASSERT_EQ(page->Gestion()->Certificat() != nullptr, c.certificatDeLaMachine);
    const QString empreinteAvant = page->Gestion()->EmpreinteCertificat();
    (*messages)->Reponses = {kResultatOui};
    const QString nom = QString::fromUtf16(c.ensemble);
    test::TPiloteDialogue pilote([&](QDialog* d) {
      QLineEdit* editNom = nullptr;
      QLineEdit* editService = nullptr;
      QPushButton* ok = nullptr;
      QPushButton* annuler = nullptr;
      // CAS and federation forms are different classes with controls of the same names. The four
      // pointers are taken from whichever one opened, so the rest of the pilot is common to both.
      if (auto* cas = dynamic_cast<TFrameParametresClientCas*>(d)) {
        std::tie(editNom, editService, ok, annuler) =
            std::tuple(cas->EditNomDelegation(), cas->EditUrlService(), cas->BtnOK(), cas->BtnCancel());
      } else if (auto* federation = dynamic_cast<TFrameParametresClientFederation*>(d)) {
        std::tie(editNom, editService, ok, annuler) =
            std::tuple(federation->EditNomDelegation(), federation->EditUrlService(), federation->BtnOK(),
                       federation->BtnCancel());
      }
      ASSERT_NE(editNom, nullptr);
      EXPECT_EQ(editNom->text(), nom);
      switch (c.saisie) {
        case Saisie::Rien: break;
        case Saisie::Nom: editNom->setText(nom + u" 2"_qs); break;
        // Two spaces and not an empty text: a blank name must be refused as well.
        case Saisie::NomVide: editNom->setText(u"  "_qs); break;
        case Saisie::AutreService: editService->setText(u"http://srv.lycee.fr/autre"_qs); break;
      }
      ok->click();
      // A refused OK leaves the dialog open, and ConfigurerParametres would not return. Cancelling
      // ends it and must send nothing.
      if (d->isVisible()) annuler->click();
    });
    page->ConfigurerParametres(NumeroDe(nom));
    EXPECT_TRUE(pilote.Execute());
    QStringList methodes;
    for (const QJsonObject& a : NouvellesCommandes()) {
      methodes << a.value(u"methode"_qs).toString();
      // Clearing is not a command of its own: it is the assignment of a thumbprint whose value is
      // empty.
      if (methodes.last() == u"AffecterEmpreinteCertificat"_qs) {
        EXPECT_EQ(a.value(u"empreinte"_qs).toString(), QString());
      }
    }
    // The whole list is compared, so an extra command or a different order fails as much as a
    // missing one.
    EXPECT_EQ(methodes, c.commandes);
    if (c.saisie == Saisie::NomVide) {
      EXPECT_EQ((*messages)->Messages, QStringList{u"0||Vous devez spécifier le nom de la délégation."_qs});
    }
    // In each row where the certificate is not given up, the thumbprint the server had at the
    // start must survive, whether or not a set was changed.
    if (!c.commandes.contains(u"AffecterEmpreinteCertificat"_qs)) {
      EXPECT_EQ(page->Gestion()->EmpreinteCertificat(), empreinteAvant);
    }
  }
}

// The model's refresh refreshes the page while it lives.
TEST_F(PageDelegation, ActualisationDuModele) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
  // Deleted through the management object and not by the page's own command. With the refresh off
  // the page has no reason to reread, so it still lists ADFS just after.
  page->Gestion()->SupprimerConfiguration(daSAML, kIdAdfs);
  EXPECT_NE(NumeroDe(u"ADFS"_qs), 0u);
  essai->Modele()->ActiverActualisation(true);
  // Requests the refresh now; the wait below leaves it time to reach the page, which must then
  // drop the row.
  essai->Modele()->ForcerActualisation();
  EXPECT_TRUE(test::AttendreCondition(
      essai->Attente(), [&] { return NumeroDe(u"ADFS"_qs) == 0; }, 10000));
  // The page goes first and the model is refreshed again. Emptying the pending work makes sure
  // that a notification still under way is handled here, and it must not reach the destroyed page.
  page.reset();
  essai->Modele()->ForcerActualisation();
  essai->Traitements()->Vider();
  essai->Modele()->ActiverActualisation(false);
}

// Deletion asks first (the prefix before the question); no deletes nothing.
TEST_F(PageDelegation, SuppressionApresConfirmation) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true, u"Préfixe"_qs));
  // Lines are selected from 1, LigneDe counts from 0. The selection must last through the refused
  // deletion, since the second call relies on it.
  ASSERT_TRUE(page->ListeParametresDelegations()->SelectionnerLigne(LigneDe(u"Shibboleth"_qs) + 1));
  (*messages)->Reponses = {kResultatNon};
  page->SupprimerSelection();
  EXPECT_TRUE(NouvellesCommandes().empty());
  EXPECT_EQ((*messages)->Messages.value(0),
            u"1||Préfixe\r\n\r\nConfirmez-vous la suppression des paramètres de délégation \"Shibboleth\"?"_qs);

  // The only scripted answer, no, was used by the first call. This one goes through as accepted,
  // and exactly one deletion with Shibboleth's identifier must follow.
  page->SupprimerSelection();
  const std::vector<QJsonObject> appels = NouvellesCommandes();
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0].value(u"methode"_qs).toString(), u"SupprimerConfiguration"_qs);
  EXPECT_EQ(appels[0].value(u"id"_qs).toString(), kIdShibbolethPage.ToString());
  EXPECT_EQ(NumeroDe(u"Shibboleth"_qs), 0u);
}

// A certificate for another host is refused with the active set's name; one
// for the service's host is sent and shown.
TEST_F(PageDelegation, CertificatRefuseOuAccepte) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
  // Both server certificates are signed by this root, which is placed in the ROOT store. The
  // refusal below is thus about the host and not about an unknown issuer.
  const test::TCertificatEssai racine = test::Emettre(test::Options().Cn(u"Racine"_qs).Ca(true), nullptr);
  OuvrirMagasinCertificats(u"ROOT"_qs, true)->Ajouter(racine.SansCle().get(), QString());
  // The serial number is made from the host's name, so the two certificates of the same issuer do
  // not share one.
  const auto serveur = [&](const QString& hote) {
    return test::Emettre(test::Options().Cn(hote).Dns({hote}).Eku("serverAuth").Serie(hote.toUtf8().toHex()), &racine);
  };
  IPtr<IMagasinCertificats> my = OuvrirMagasinCertificats(u"MY"_qs, true);
  // The certificates are kept as returned by the store, because the page must receive one that the
  // machine holds, with its key.
  const IPtr<ICertificat> autre = my->Ajouter(serveur(u"autre.exemple"_qs).AvecCle().get(), QString());
  const IPtr<ICertificat> bon = my->Ajouter(serveur(u"srv.lycee.fr"_qs).AvecCle().get(), QString());
  IPtr<ICertificat> choisi;
  // Stands in for the selection window. It captures choisi by reference, so assigning another
  // certificate later changes what the next call returns.
  page->ChoixCertificat = [&](QWidget*) { return choisi; };

  choisi = autre;
  page->ChoisirCertificat();
  EXPECT_TRUE(NouvellesCommandes().empty());
  // Of the three sets with that service address only Shibboleth is active, and only its name
  // appears. The inactive ENT and ADFS do not take part in the refusal.
  EXPECT_EQ((*messages)->Messages.value(0),
            u"0||Le certificat ne convient pas car il ne correspond pas à l'url de service : Shibboleth"_qs);
  EXPECT_TRUE(page->EditObjetCertificat()->Text().isEmpty());

  choisi = bon;
  page->ChoisirCertificat();
  const std::vector<QJsonObject> appels = NouvellesCommandes();
  ASSERT_EQ(appels.size(), 1u);
  // The command's value is compared with the model's own, then the model's certificate with the
  // chosen one, so both the server and the page are seen to have the same certificate.
  EXPECT_EQ(appels[0].value(u"empreinte"_qs).toString(), page->Gestion()->EmpreinteCertificat());
  ASSERT_NE(page->Gestion()->Certificat(), nullptr);
  EXPECT_EQ(page->Gestion()->Certificat()->EmpreinteSha1(), bon->EmpreinteSha1());
  EXPECT_EQ(page->EditObjetCertificat()->Text(), bon->NomSujet(CERT_X500_NAME_STR));
  // The chosen certificate's key is read by the console's group, never by
  // others; the refused one's stays the owner's.
  uint32_t groupe = 0;
  ASSERT_TRUE(plateforme::GroupeConsole(groupe));
  const QString magasin = plateforme::DossierSystemeMachine() + u"/Certificats/MY/"_qs;
  // The store keeps each key in a file named after the certificate's SHA-1 in hexadecimal,
  // followed by ".key". The check inside cannot be fatal, as the lambda returns a value.
  const auto etatCle = [&](ICertificat* c) {
    struct stat etat {};
    const QString cle = magasin + EmpreinteSha1EnHexa(c->EmpreinteSha1()) + u".key"_qs;
    EXPECT_EQ(::stat(QFile::encodeName(cle).constData(), &etat), 0) << cle.toStdString();
    return etat;
  };
  // The mask drops the file type and keeps the permission bits. 0640 lets the owner write and the
  // group read; the refused certificate's key stays at 0600, the owner only, so the group's access
  // comes with the choice and not with the import.
  EXPECT_EQ(etatCle(bon.get()).st_mode & 07777, 0640u);
  EXPECT_EQ(etatCle(bon.get()).st_gid, groupe);
  EXPECT_EQ(etatCle(autre.get()).st_mode & 07777, 0600u);
}

// Without the administrator's rights, the import runs the program's root
// copy through the elevation with its one argument, waited through the page's wait.
TEST_F(PageDelegation, ImportEleve) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
  QStringList lance;
  IAttente* attente = nullptr;
  // Records what would be launched instead of launching it, so no elevation is requested while the
  // test runs.
  InstallerLanceurImportCertificatEleve([&](const QString& programme, const QStringList& arguments, IAttente* a) {
    lance = QStringList{programme} + arguments;
    attente = a;
  });
  page->EstAdministrateur = [] { return false; };
  page->ImporterCertificat();
  // The first entry is the elevation command, then the program it must run and that program's one
  // argument.
  EXPECT_EQ(lance, (QStringList{u"pkexec"_qs, ProgrammeEleve(), u"IMPORT_CERTIFICAT"_qs}));
  EXPECT_EQ(attente, essai->Attente());
}

// With the administrator's rights, the import dialog puts the file's
// certificate into the machine's store, with no elevation.
TEST_F(PageDelegation, ImportAdministrateur) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
  bool eleve = false;
  // Installed only to prove that it is not used: with the rights granted by the next line, the
  // flag has to remain false.
  InstallerLanceurImportCertificatEleve([&](const QString&, const QStringList&, IAttente*) { eleve = true; });
  page->EstAdministrateur = [] { return true; };
  QTemporaryDir dossier;
  // A certificate alone, then one with its key in a protected file.
  struct Cas {
    const char16_t* hote;
    bool avecCle;
  };
  for (const Cas c : {Cas{u"srv.lycee.fr", false}, Cas{u"srv2.lycee.fr", true}}) {
    SCOPED_TRACE(c.avecCle);
    const test::TCertificatEssai certificat =
        test::Emettre(test::Options().Cn(QString::fromUtf16(c.hote)).Eku("serverAuth"), nullptr);
    // The extension follows the content: ".cer" for the certificate alone in DER form, ".pfx" for
    // the one with its key.
    QFile fichier(dossier.filePath(QString::fromUtf16(c.hote) + (c.avecCle ? u".pfx"_qs : u".cer"_qs)));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(c.avecCle ? certificat.Pfx("secret") : certificat.Der());
    // Closed before the dialog opens, so that the whole content is on disk when the import reads
    // it.
    fichier.close();
    QString titre;
    // Fills the dialog as a user would. The password is typed only for the protected file, and has
    // to be the one it was written with.
    test::TPiloteDialogue pilote([&](QDialog* d) {
      titre = d->windowTitle();
      auto* import = dynamic_cast<TDialogueImportCertificats*>(d);
      ASSERT_NE(import, nullptr);
      import->ChampFichier()->setText(fichier.fileName());
      if (c.avecCle) import->ChampMotDePasse()->setText(u"secret"_qs);
      import->Importer();
    });
    page->ImporterCertificat();
    EXPECT_TRUE(pilote.Execute());
    EXPECT_FALSE(eleve);
    EXPECT_EQ(titre, u"Import de certificats"_qs);
    // Searched by thumbprint rather than by name, which shows that the certificate stored is the
    // very one that was written to the file.
    IPtr<ICertificat> importe =
        OuvrirMagasinCertificats(u"MY"_qs, true)->CertificatParEmpreinteSha1(certificat.SansCle()->EmpreinteSha1());
    ASSERT_NE(importe, nullptr);
    // The private key must be present exactly when the file carried it; the certificate alone has
    // no key file to examine, hence the early continue.
    EXPECT_EQ(importe->AClePrivee(), c.avecCle);
    if (!c.avecCle) continue;
    // Its key stays the owner's until the certificate is chosen.
    struct stat etat {};
    const QString cle = plateforme::DossierSystemeMachine() + u"/Certificats/MY/"_qs +
                        EmpreinteSha1EnHexa(importe->EmpreinteSha1()) + u".key"_qs;
    ASSERT_EQ(::stat(QFile::encodeName(cle).constData(), &etat), 0);
    // The import by itself opens the key to nobody but its owner. CertificatRefuseOuAccepte checks
    // the group's access that comes with choosing the certificate.
    EXPECT_EQ(etat.st_mode & 07777, 0600u);
  }
}

// The help anchors of the SAML and WS-Federation screens by product code;
// an empty one hides its button.
TEST(AncresAideDelegation, ParProduit) {
  struct Cas {
    TypeProduitOrvane produit;
    QString saml, wsFed;
  };
  // Four anchors joined by "|", in the order of the help buttons. An empty one leaves nothing
  // between the bars: "|MFicheUrlServeurSaml||MFicheTelechargerMetadataSaml" hides the first and
  // third buttons and keeps the second and fourth.
  const Cas table[] = {
      {POV_VELMO,
       u"MFicheAuthentificationServeurSamlVelmo|MFicheUrlServeurSaml|MFicheUrlPubliqueSamlVelmo|"
       u"MFicheTelechargerMetadataSaml"_qs,
       u"MFicheAuthentificationServeurAdfsVelmo|MFicheUrlServeurAdfs|MFicheUrlPubliqueAdfsVelmo|"
       u"MFicheTelechargerMetadataAdfs"_qs},
      {POV_BRELCAM,
       u"MFicheAuthentificationServeurSamlBRL|MFicheUrlServeurSaml|MFicheUrlPubliqueSamlBRL|"
       u"MFicheTelechargerMetadataSaml"_qs,
       u"MFicheAuthentificationServeurAdfsBRL|MFicheUrlServeurAdfs|MFicheUrlPubliqueAdfsBRL|"
       u"MFicheTelechargerMetadataAdfs"_qs},
      {POV_BRELCAMPRIM,
       u"MFicheAuthentificationServeurSamlBRL|MFicheUrlServeurSaml|MFicheUrlPubliqueSamlBRL|"
       u"MFicheTelechargerMetadataSaml"_qs,
       u"MFicheAuthentificationServeurAdfsBRL|MFicheUrlServeurAdfs|MFicheUrlPubliqueAdfsBRL|"
       u"MFicheTelechargerMetadataAdfs"_qs},
      {POV_TREMLINE, u"|MFicheUrlServeurSaml||MFicheTelechargerMetadataSaml"_qs,
       u"|MFicheUrlServeurAdfs||MFicheTelechargerMetadataAdfs"_qs},
  };
  for (const Cas& c : table) {
    const TypeTableauContexteAideSaml saml = AncresAideSaml(c.produit);
    const TypeTableauContexteAideWsFed wsFed = AncresAideWsFed(c.produit);
    EXPECT_EQ(QStringList(saml.begin(), saml.end()).join(u'|'), c.saml) << static_cast<int>(c.produit);
    EXPECT_EQ(QStringList(wsFed.begin(), wsFed.end()).join(u'|'), c.wsFed) << static_cast<int>(c.produit);
  }
  // The labels are compared as a list, so their order counts as well as their text. The forms are
  // given them together with the profiles of ProfilsGroupesWsFed.
  EXPECT_EQ(LibellesProfilsGroupesWsFed(),
            (QStringList{u"Enseignants"_qs, u"Élèves"_qs, u"Parents"_qs, u"Entreprise (Maîtres de stage)"_qs,
                         u"Académie (Inspecteurs pédagogiques)"_qs, u"Vie Scolaire ou Direction (Personnels)"_qs}));
}

// The model's delegation page comes from the installed place with the
// model's login modes, naming the three it knows; another entity is refused.
TEST_F(PageDelegation, FabriqueDuModele) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(false, false, true));
  auto* onglet =
      dynamic_cast<TOngletAS*>(essai->Modele()->CollectionAffichage()->GetItemFromID(u"DELEGUERAUTHENTIFICATION"_qs));
  ASSERT_NE(onglet, nullptr);
  auto* instanciateur = dynamic_cast<TInstanciateurFrameASDelegationAuthentificationTremline*>(onglet->Instanciateur());
  ASSERT_NE(instanciateur, nullptr);
  // The test owns the created page although it has a parent widget, and releases it before that
  // parent, which is a member of the fixture.
  std::unique_ptr<QWidget> frame(instanciateur->CreerFrame(&proprietaire));
  auto* delegation = dynamic_cast<TFrameDelegationAuthentificationKel*>(frame.get());
  ASSERT_NE(delegation, nullptr);
  EXPECT_EQ(delegation->Entite(), essai->Modele());
  EXPECT_EQ(delegation->LabelExplication()->Caption(),
            u"Cochez les délégations à activer afin de définir la délégation de chaque mode de connexion."_qs);
  // Only the two login modes are listed: without spaces in this page, the scenario's spaces 1 and
  // 2 bring no rows.
  QStringList modes;
  for (const TypeAffDelegationParEspace& l : delegation->ModelePage().LignesAffectation()) modes << l.NomEspace;
  EXPECT_EQ(modes, (QStringList{u"Mode administratif"_qs, u"Mode enseignant"_qs}));
  // This mode has no row, yet its name is known: naming does not depend on the modes the page was
  // given.
  EXPECT_EQ(delegation->NomModeDeLogin(TypeModeDeLogin::ML_VieScolaire), u"Mode vie scolaire"_qs);
  EXPECT_EQ(delegation->NomEspace(1), QString());
  try {
    // A value outside the known modes must raise an exception and not return an empty name.
    // Without the explicit failure on the next line, a call that returned normally would pass
    // unnoticed.
    delegation->NomModeDeLogin(static_cast<TypeModeDeLogin>(3));
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Mode de login inconnu"_qs);
  }

  // A factory's prefix stands on its own line above the explanation.
  IPtr<TInstanciateurFrameASDelegationAuthentificationTremline> avecPrefixe(
      Creer<TInstanciateurFrameASDelegationAuthentificationTremline>(instanciateur->Parametres(), u"Attention"_qs));
  std::unique_ptr<QWidget> page2(avecPrefixe->CreerFrame(&proprietaire));
  auto* delegation2 = dynamic_cast<TFrameDelegationAuthentificationKel*>(page2.get());
  ASSERT_NE(delegation2, nullptr);
  EXPECT_EQ(delegation2->LabelExplication()->Caption(),
            u"Attention\r\nCochez les délégations à activer afin de définir la délégation de chaque mode de "
            u"connexion."_qs);

  // Default parameters carry no entity of the expected kind. Creating the factory is accepted; the
  // refusal comes only when it has to build a page.
  IPtr<TInstanciateurFrameASDelegationAuthentificationTremline> autre(
      Creer<TInstanciateurFrameASDelegationAuthentificationTremline>(TypeParametresPageDelegation{}));
  EXPECT_THROW(autre->CreerFrame(&proprietaire), EInvalidCast);
}

// The model's information-provider factories hold the family's provider of
// their protocol over the model and its sheet service; a provider's settings
// form is the protocol's screen, the SAML and WS-Federation ones with the
// help buttons of the model's product.
TEST_F(PageDelegation, FournisseursDeFiches) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(true, false, true));
  auto* modele = dynamic_cast<TGestionServeurAdministreServeurVelmo*>(essai->Modele());
  ASSERT_NE(modele, nullptr);
  auto* gestion = modele->GetObjet<TGestionASDelegationsAuthentification>();
  const TypeProduitOrvane produit = modele->InformationApplication()->Produit();
  // Turns the anchors into the expected state of the buttons: an empty anchor gives true, hidden.
  // The array starts out all false.
  const auto cachees = [](const std::array<QString, 4>& ancres) {
    std::array<bool, 4> r{};
    for (size_t i = 0; i < ancres.size(); ++i) r[i] = ancres[i].isEmpty();
    return r;
  };
  struct Cas {
    uint8_t genre;
    TypeDelegationAuthentification protocole;
    TClass fournisseur;
    std::function<bool(QObject*)> estFiche;
    std::array<bool, 4> aideCachee;
  };
  // The empty last value of the CAS row is not compared with anything, since the help buttons are
  // checked only on the federation forms.
  const Cas table[] = {
      {gdCas,
       daCAS,
       ClasseDe<TFournisseurFrameParametresDelegationCasKel>(),
       [](QObject* f) { return dynamic_cast<TFrameParametresClientCasKel*>(f) != nullptr; },
       {}},
      {gdWsFederation, daWsFed, ClasseDe<TFournisseurFrameParametresDelegationWsFedKel>(),
       [](QObject* f) { return dynamic_cast<TFrameParametresClientWsFed*>(f) != nullptr; },
       cachees(AncresAideWsFed(produit))},
      {gdSaml2, daSAML, ClasseDe<TFournisseurFrameParametresDelegationSamlKel>(),
       [](QObject* f) { return dynamic_cast<TFrameParametresClientSaml*>(f) != nullptr; },
       cachees(AncresAideSaml(produit))},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(int(c.genre));
    auto* instanciateur =
        dynamic_cast<TCustomInstanciateurFournisseurInformationsProtocole*>(gestion->Instanciateur(c.protocole));
    ASSERT_NE(instanciateur, nullptr);
    auto* fournisseurFrame = dynamic_cast<TFournisseurFrameParametresDelegation*>(instanciateur->FournisseurFrame());
    ASSERT_NE(fournisseurFrame, nullptr);
    // ClassType compares the exact class, so a provider of a parent class or of a derived one
    // would fail here even if a cast accepted it.
    EXPECT_EQ(fournisseurFrame->ClassType(), c.fournisseur);
    EXPECT_EQ(fournisseurFrame->Protocole(), c.protocole);
    EXPECT_EQ(fournisseurFrame->Modele(), modele);
    EXPECT_EQ(fournisseurFrame->MonsieurFiche(), modele->MonsieurFiche());

    const IPtr<IFournisseurInformationDelegation> fournisseur = gestion->NouveauFournisseur(c.protocole);
    ASSERT_NE(fournisseur, nullptr);
    // Declared after the provider, so it is destroyed before it at the end of each turn.
    std::unique_ptr<QObject> fiche(fournisseur->CreerFrameParametres());
    ASSERT_NE(fiche, nullptr);
    EXPECT_TRUE(c.estFiche(fiche.get()));
    if (auto* federation = dynamic_cast<TFrameParametresClientFederation*>(fiche.get())) {
      std::array<bool, 4> cachee{};
      // The form is not shown, so each button's own hidden mark is read, in the same order as the
      // anchors.
      for (size_t i = 0; i < cachee.size(); ++i) cachee[i] = federation->BoutonsAide()[i]->isHidden();
      EXPECT_EQ(cachee, c.aideCachee);
    }
  }
}

}  // namespace
}  // namespace orvane
