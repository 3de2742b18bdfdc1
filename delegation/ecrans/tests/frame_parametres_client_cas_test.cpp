// The CAS settings screen: the address checks as one table, then the screen
// over the test server's CAS provider: its defaults, its grids, a refused
// address, the identification dialog of the provider and the values written.
#include "delegation/ecrans/frame_parametres_client_cas.h"

#include "delegation/ecrans/frame_as_config_client_cas.h"
#include "delegation/ecrans/tests/ecrans_delegation_essai.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/fiches_essai.h"
#include "testing/modele_publication_essai.h"
#include "testing/processus_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace orvane {
namespace {

using enum TypeDelegationAuthentification;
using enum TypeModePremiereConnexionCas;

// Each check returns an empty message for an address it accepts and its full explanation for one
// it refuses. One comparison per row therefore covers both the verdict and the wording shown to
// the user.
TEST(UrlsCas, ControlesALaSortie) {
  const QString attenduServeur = u"Elle doit impérativement commencer par \"https://\" ou \"http://\""_qs;
  const QString attenduLogin =
      u"Elle doit impérativement : \r\n - commencer par \"https://\" ou \"http://\"\r\n - se terminer par \"/login\""_qs;
  const QString attenduValidation =
      u"Elle doit impérativement : \r\n - commencer par \"https://\" ou \"http://\"\r\n - se terminer par "
      u"\"/samlValidate\" ou \"/serviceValidate\" ou \"/proxyValidate\""_qs;
  // The check is held as a plain function pointer, so one table serves the three address fields
  // and a row stays a single line.
  struct Cas {
    QString (*controle)(const QString&);
    QString url;
    bool accepte;
  };
  const Cas table[] = {
      {MessageUrlServeurCas, QString(), true},
      {MessageUrlServeurCas, u"https://cas.ent.fr/cas"_qs, true},
      {MessageUrlServeurCas, u"HTTP://cas.ent.fr"_qs, true},
      {MessageUrlServeurCas, u"cas.ent.fr"_qs, false},
      {MessageUrlLoginCas, QString(), true},
      {MessageUrlLoginCas, u"/LoGiN"_qs, true},
      {MessageUrlLoginCas, u"https://cas.ent.fr/cas/login"_qs, true},
      {MessageUrlLoginCas, u"https://cas.ent.fr/cas/logon"_qs, false},
      {MessageUrlLoginCas, u"cas.ent.fr/login"_qs, false},
      {MessageUrlValidationCas, u"/SAMLVALIDATE"_qs, true},
      {MessageUrlValidationCas, u"http://cas.ent.fr/proxyValidate"_qs, true},
      {MessageUrlValidationCas, u"https://cas.ent.fr/serviceValidate"_qs, true},
      {MessageUrlValidationCas, u"cas.ent.fr/serviceValidate"_qs, false},
      {MessageUrlValidationCas, u"/serviceValidate"_qs, false},
  };
  for (const Cas& c : table) {
    const QString message = c.controle(c.url);
    // The expected text is chosen by comparing function pointers. Whatever is not the server or
    // login check falls through to the validation text, so a row for a further check would need
    // its own branch here.
    const QString attendu = c.controle == MessageUrlServeurCas ? attenduServeur
                            : c.controle == MessageUrlLoginCas ? attenduLogin
                                                               : attenduValidation;
    EXPECT_EQ(message, c.accepte ? QString() : attendu) << c.url.toStdString();
  }
}

// Runs the screen against a test server started in a process of its own. The start is in Demarrer
// and not in the constructor, because the fatal assertions of GoogleTest return from the current
// function and need one that returns void.
class ParametresClientCas : public testing::Test {
 protected:
  // The screen goes first, since it was built from the model and the provider, then the server's
  // model. The other members follow in reverse order of declaration, which leaves the installed
  // screens for last.
  ~ParametresClientCas() override {
    fiche.reset();
    essai.reset();
  }
  // A fatal failure in here only leaves this function. Callers wrap it in ASSERT_NO_FATAL_FAILURE,
  // otherwise the test would go on with a null screen.
  void Demarrer() {
    essai = std::make_unique<test::TModelePublicationEssai>(test::TypeLancementServeurEssai::EnProcessus,
                                                            QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    // The server is configured with a single CAS delegation and an empty list of stored settings.
    // Its url_service is the address the tests later expect in the screen's service field and from
    // GetUrlDeService.
    ASSERT_TRUE(essai->DemarrerAvec(
        {u"gestion_delegations"_qs},
        {{u"gestion_delegations"_qs,
          QJsonObject{{u"delegations"_qs, QJsonArray{QJsonObject{{u"protocole"_qs, u"daCAS"_qs},
                                                                 {u"modes"_qs, QJsonArray{u"ML_ModeAdministratif"_qs}},
                                                                 {u"url_service"_qs, u"https://srv.lycee.fr/edt"_qs}}}},
                      {u"parametres"_qs, QJsonArray{}}}}},
        erreur))
        << erreur.toStdString();
    // Refreshing is switched off on the model, and the manager is updated by the explicit
    // Actualiser below, before a new provider is asked of it.
    essai->Modele()->ActiverActualisation(false);
    auto* gestion = essai->Modele()->GetObjet<TGestionASDelegationsAuthentification>();
    ASSERT_NE(gestion, nullptr);
    gestion->Actualiser();
    fournisseur = gestion->NouveauFournisseur(daCAS);
    ASSERT_TRUE(fournisseur);
    // The same object as fournisseur seen through its CAS interface. This pointer owns nothing and
    // is good only as long as fournisseur holds the object.
    cas = dynamic_cast<IFournisseurInformationCas*>(fournisseur.get());
    // Created before the screen, so that a message raised from its construction onwards can be
    // recorded.
    messages.emplace();
    fiche = std::make_unique<TFrameParametresClientCasKel>(essai->Modele(), fiches.get(), fournisseur.get());
    fiche->Initialiser(false, u"Définir une délégation Protocole CAS"_qs, nullptr);
  }

  // Declared first so that it is built before the server's model and destroyed after every other
  // member.
  test::TEcransDelegationInstalles ecrans;
  std::unique_ptr<test::TModelePublicationEssai> essai;
  IPtr<test::TFichesEssai> fiches = Creer<test::TFichesEssai>();
  IPtr<IFournisseurInformationDelegation> fournisseur;
  IFournisseurInformationCas* cas = nullptr;
  std::unique_ptr<TFrameParametresClientCasKel> fiche;
  std::optional<test::TMessagesProgramme> messages;
};

// A new set: the default relative addresses, no model section, the custom
// grid; the standard one shows the server's root and its derived links; a
// refused address keeps the text and asks again; a plain http address warns.
TEST_F(ParametresClientCas, AdressesEtGrilles) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  EXPECT_EQ(fiche->EditUrlLoginCas()->text(), u"/login"_qs);
  EXPECT_EQ(fiche->EditUrlValidationCas()->text(), u"/samlValidate"_qs);
  EXPECT_EQ(fiche->EditUrlService()->text(), u"https://srv.lycee.fr/edt"_qs);
  EXPECT_FALSE(fiche->PnlSelectModel()->isVisibleTo(fiche.get()));
  // Compared with the provider's own ConfigStandard and not with a fixed value, so the test checks
  // that the screen follows the provider whatever its default is.
  EXPECT_EQ(fiche->RbConfigPerso()->Checked(), !cas->GetParamAuthCas().ConfigStandard);

  fiche->RbConfigStd()->SetChecked(true);
  EXPECT_TRUE(fiche->GridConfigStd()->isVisibleTo(fiche.get()));
  EXPECT_FALSE(fiche->GridConfigPerso()->isVisibleTo(fiche.get()));
  fiche->EditUrlServeurCas()->setText(u"https://cas.ent.fr/cas"_qs);
  // Text set from code does not make the edit lose the focus, so the test plays the exit from the
  // field by calling SortieUrl itself. It returns true when the address is accepted.
  EXPECT_TRUE(fiche->SortieUrl(fiche->EditUrlServeurCas()));
  EXPECT_TRUE(fiche->EditUrlAuthServeurCas()->text().startsWith(u"https://cas.ent.fr/cas/login"_qs))
      << fiche->EditUrlAuthServeurCas()->text().toStdString();
  EXPECT_TRUE(fiche->EditUrlValidServeurCas()->text().startsWith(u"https://cas.ent.fr/cas/samlValidate"_qs))
      << fiche->EditUrlValidServeurCas()->text().toStdString();
  EXPECT_FALSE(fiche->LabelAlerteHttp()->isVisibleTo(fiche.get()));

  fiche->EditUrlServeurCas()->setText(u"cas.ent.fr"_qs);
  EXPECT_FALSE(fiche->SortieUrl(fiche->EditUrlServeurCas()));
  EXPECT_EQ(fiche->EditUrlServeurCas()->text(), u"cas.ent.fr"_qs);
  // A recorded message is one string with its parts separated by bars, here with a title and a
  // detail. value(0) yields an empty string if nothing was recorded, so a missing message fails
  // the comparison without reading out of range.
  EXPECT_EQ((*messages)->Messages.value(0),
            u"0|L'URL saisie n'est pas valide|Elle doit impérativement commencer par \"https://\" ou \"http://\""_qs);

  fiche->EditUrlServeurCas()->setText(u"http://cas.ent.fr/cas"_qs);
  EXPECT_TRUE(fiche->SortieUrl(fiche->EditUrlServeurCas()));
  EXPECT_TRUE(fiche->LabelAlerteHttp()->isVisibleTo(fiche.get()));

  fiche->RbConfigPerso()->SetChecked(true);
  EXPECT_TRUE(fiche->GridConfigPerso()->isVisibleTo(fiche.get()));
  // The check accepts an empty login address, as the table above shows; it is the exit from the
  // field that then puts the default "/login" back.
  fiche->EditUrlLoginCas()->setText(QString());
  EXPECT_TRUE(fiche->SortieUrl(fiche->EditUrlLoginCas()));
  EXPECT_EQ(fiche->EditUrlLoginCas()->text(), u"/login"_qs);
}

// The provider's identification dialog gives back the first-connection mode;
// OK writes the name, the values and the service address.
TEST_F(ParametresClientCas, IdentificationEtValeursEcrites) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // The pilot has to exist before the dialog opens, because the opening call returns only once the
  // dialog is closed. Assertions that fail inside the lambda leave only the lambda, and Execute
  // tells afterwards whether it ran.
  test::TPiloteDialogue identification([](QDialog* d) {
    auto* dialogue = dynamic_cast<TFicheAS_ConfigClientCas*>(d);
    ASSERT_NE(dialogue, nullptr);
    auto* frame = dynamic_cast<TFrameASConfigClientCasKelSimple*>(dialogue->Frame());
    ASSERT_NE(frame, nullptr);
    // Item 1 of the combo stands for mpcRefuserAcces, the mode expected from the screen's controls
    // once the dialog has closed.
    frame->ComboPremiereConnexion()->setCurrentIndex(1);
    dialogue->BtnValider()->click();
  });
  EXPECT_TRUE(fiche->OuvrirParametresIdentification());
  EXPECT_TRUE(identification.Execute());
  EXPECT_EQ(fiche->ParametresDesControles().ModePremiereConnexion, mpcRefuserAcces);

  test::TPiloteDialogue ok([&](QDialog*) {
    fiche->EditNomDelegation()->setText(u"ENT du lycée"_qs);
    fiche->ChkLoginDirect()->SetChecked(true);
    fiche->RbConfigPerso()->SetChecked(true);
    fiche->EditUrlLoginCas()->setText(u"https://cas.ent.fr/cas/login"_qs);
    fiche->BtnOK()->click();
  });
  EXPECT_TRUE(fiche->Executer());
  EXPECT_TRUE(ok.Execute());
  // Read from the provider and not from the screen, so these checks cover what OK wrote. The mode
  // chosen earlier in the identification dialog must have survived until then.
  const TypeParamAuthCas ecrit = cas->GetParamAuthCas();
  EXPECT_EQ(cas->GetNom(), u"ENT du lycée"_qs);
  EXPECT_EQ(ecrit.UrlLoginCas, u"https://cas.ent.fr/cas/login"_qs);
  EXPECT_EQ(ecrit.ModePremiereConnexion, mpcRefuserAcces);
  EXPECT_TRUE(ecrit.LoginDirect);
  EXPECT_FALSE(ecrit.ConfigStandard);
  EXPECT_EQ(cas->GetUrlDeService(), u"https://srv.lycee.fr/edt"_qs);

  // The login help by product, asked even without an anchor.
  fiche->BtnAideLoginDirect()->click();
  // The list covers the whole test, so a size of 1 also shows that the earlier steps added nothing
  // to it.
  EXPECT_EQ(fiches->Montrees.size(), 1);
}

// A CAS provider with two ENT models: each model's values carry its own
// server address; values differ from a model when their address does.
class TFournisseurModelesEssai : public TObjetInterfacable, public IFournisseurInformationCas {
 public:
  // ENT B is put in before ENT A on purpose of order: the combo is expected to list A first, so
  // the screen must sort. Only B has a documentation address, which gives one model with the link
  // shown and one with it hidden.
  TFournisseurModelesEssai() : TObjetInterfacable(true) {
    Infos.Modeles.push_back({2, u"ENT B"_qs, u"Le second"_qs, u"https://doc.ent-b.fr"_qs});
    Infos.Modeles.push_back({1, u"ENT A"_qs, u"Le premier"_qs, QString()});
    Infos.Date = 45000;
  }
  static QString Adresse(uint32_t modele) { return u"https://cas.ent-%1.fr"_qs.arg(modele); }

  TGUID GetIdParametres() override { return {}; }
  QString GetNom() override { return Nom; }
  void SetNom(const QString& nom) override { Nom = nom; }
  TypeModesDeLogin GetModesDeLogin() override { return {}; }
  TypeOrdinauxEspaces GetEspaces() override { return {}; }
  uint8_t GetOptionComplementaire() override { return 0; }
  TypeOrdinauxEspaces GetEspacesComplementaires() override { return {}; }
  TypeDelegationAuthentification GetProtocole() override { return daCAS; }
  void VerifierCertificat(ICertificat*) override {}
  QObject* CreerFrameParametres() override { return nullptr; }
  bool ValeursModifiees() override { return true; }
  QString GetUrlDeService() override { return u"https://srv.lycee.fr/edt"_qs; }
  void SetUrlDeService(const QString&) override {}
  TypeParamAuthCas GetParamAuthCas() override { return Param; }
  void SetParamAuthCas(const TypeParamAuthCas& param) override { Param = param; }
  TypeInfosModelesConfiguration GetInfosModelesConfiguration() override { return Infos; }
  QObject* CreerFicheConfiguration(QObject*, bool) override { return nullptr; }
  void MettreAJourModeles() override { ++MisesAJour; }
  bool ParametresPersonnalises(const TypeParamAuthCas& param, uint32_t idModele) override {
    return param.UrlServeurCas != Adresse(idModele);
  }
  // The whole set is reset first, so nothing of the previous model remains. Identifier 0, the
  // manual configuration, leaves the address empty, and model 1 alone asks for double
  // authentication, which the scenario uses to see the warning.
  void ParamAuthCasDuModele(TypeParamAuthCas& param, uint32_t idModele) override {
    param = TypeParamAuthCas();
    param.ConfigStandard = true;
    param.UrlServeurCas = idModele == 0 ? QString() : Adresse(idModele);
    param.ModePremiereConnexion = idModele == 1 ? mpcDoubleAuth : mpcChercherParIdentite;
  }

  QString Nom;
  TypeParamAuthCas Param;
  TypeInfosModelesConfiguration Infos;
  int32_t MisesAJour = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFournisseurInformationCas, IFournisseurInformationDelegation>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The models: "Configuration manuelle" first and never confirmed; a model
// applied at once while no address is set, then only after the question;
// the active one chosen again changes nothing; values that leave the model
// show the alert, whose button applies the model again.
TEST(ModelesEnt, Scenario) {
  test::TMessagesProgramme messages;
  IPtr<TFournisseurModelesEssai> fournisseur = Creer<TFournisseurModelesEssai>();
  IPtr<test::TFichesEssai> fiches = Creer<test::TFichesEssai>();
  // No model is given: the screen works from the provider alone. It is declared after the provider
  // and the forms, and so is destroyed before them.
  TFrameParametresClientCasKel fiche(nullptr, fiches.get(), fournisseur.get());
  fiche.Initialiser(false, u"Titre"_qs, nullptr);
  TOvComboBox* combo = fiche.CbModelesENT();
  ASSERT_TRUE(fiche.PnlSelectModel()->isVisibleTo(&fiche));
  QStringList items;
  for (int32_t i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  EXPECT_EQ(items, (QStringList{u"Configuration manuelle"_qs, u"ENT A"_qs, u"ENT B"_qs}));
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(fiche.LabelDescription()->Caption(),
            u"Les paramètres nécessaires à l'intégration doivent être communiqués par l'ENT"_qs);
  const auto modele = [&] { return fiche.InfosModeles().IDModeleActif; };

  // Position in the combo and model identifier coincide for all the items here, so 2 means ENT B
  // in either sense. No address is set yet, hence no question.
  fiche.ChoisirModele(2);
  EXPECT_TRUE(messages->Messages.isEmpty());
  EXPECT_EQ(modele(), 2u);
  EXPECT_EQ(fiche.EditUrlServeurCas()->text(), TFournisseurModelesEssai::Adresse(2));
  EXPECT_EQ(fiche.LabelDescription()->Caption(), u"Le second"_qs);
  EXPECT_TRUE(fiche.LabelDocumentation()->isVisibleTo(&fiche));
  EXPECT_EQ(fiche.LabelDocumentation()->toolTip(), u"https://doc.ent-b.fr"_qs);

  // Another model: asked; no keeps everything.
  messages->Reponses = {kResultatNon};
  // Moves the combo as a user's pick would. Without this it would already be on 2, and the check
  // after the refusal could not show that the selection is put back.
  combo->setCurrentIndex(1);
  fiche.ChoisirModele(1);
  EXPECT_EQ(messages->Messages.value(0),
            u"1||Le choix d'une nouvelle configuration va supprimer les paramètres renseignés. \r\nConfirmez-vous "
            u"l'application de la configuration \"ENT A\""_qs);
  EXPECT_EQ(combo->currentIndex(), 2);
  EXPECT_EQ(modele(), 2u);
  EXPECT_EQ(fiche.EditUrlServeurCas()->text(), TFournisseurModelesEssai::Adresse(2));
  messages->Reponses = {kResultatOui};
  fiche.ChoisirModele(1);
  EXPECT_EQ(modele(), 1u);
  EXPECT_FALSE(fiche.LabelDocumentation()->isVisibleTo(&fiche));
  // The model's double authentication shows its warning.
  EXPECT_TRUE(fiche.LabelDoubleAuthentification()->isVisibleTo(&fiche));

  // The active model again: nothing asked, nothing changed.
  messages->Messages.clear();
  fiche.ChoisirModele(1);
  EXPECT_TRUE(messages->Messages.isEmpty());
  EXPECT_EQ(modele(), 1u);

  // Leaving the model's values: the alert; its button applies the model again.
  fiche.EditUrlServeurCas()->setText(u"https://autre.fr/cas"_qs);
  // The address is well formed, so the exit succeeds; it differs from the one of model 1, which is
  // what brings up the alert.
  ASSERT_TRUE(fiche.SortieUrl(fiche.EditUrlServeurCas()));
  EXPECT_TRUE(fiche.PnlAlertParametresPersonalise()->isVisibleTo(&fiche));
  fiche.btnAppliquerModeleClick();
  EXPECT_FALSE(fiche.PnlAlertParametresPersonalise()->isVisibleTo(&fiche));
  EXPECT_EQ(fiche.EditUrlServeurCas()->text(), TFournisseurModelesEssai::Adresse(1));

  // "Configuration manuelle" is never confirmed.
  fiche.ChoisirModele(0);
  // The messages were last cleared before the active model was chosen again, so this also covers
  // the alert's button: it applied the model without asking.
  EXPECT_TRUE(messages->Messages.isEmpty());
  EXPECT_EQ(modele(), 0u);
  EXPECT_EQ(fiche.EditUrlServeurCas()->text(), QString());

  fiche.btnMettreAJourModelesClick();
  EXPECT_EQ(fournisseur->MisesAJour, 1);
}

// A click on the ENT's documentation link hands the model's web address to
// the desktop's opener; a model whose link is no web address opens nothing.
TEST(ModelesEnt, DocumentationOuverteParLOuvreur) {
  QTemporaryDir dossier;
  const QString sortie = dossier.filePath(u"ouvert.txt"_qs);
  // The auxiliary program takes the place of the desktop's opener, and OV_TEST_SORTIE names the
  // file where the test then looks for the address. Both must stay in place while the clicks are
  // handled.
  test::TOuvreurRemplace ouvreur(test::ProgrammeAuxiliaire());
  test::TVariableEnvironnement variable("OV_TEST_SORTIE", sortie.toUtf8());
  test::TMessagesProgramme messages;
  IPtr<TFournisseurModelesEssai> fournisseur = Creer<TFournisseurModelesEssai>();
  // Added before the screen is initialised, because the provider hands out its list of models by
  // value and a later addition would not reach a copy already taken.
  fournisseur->Infos.Modeles.push_back({3, u"ENT C"_qs, QString(), u"file:///etc/passwd"_qs});
  IPtr<test::TFichesEssai> fiches = Creer<test::TFichesEssai>();
  TFrameParametresClientCasKel fiche(nullptr, fiches.get(), fournisseur.get());
  fiche.Initialiser(false, u"Titre"_qs, nullptr);
  // Only the release of the left button is sent. The held buttons are given as none, as Qt does
  // for a release, and sendEvent delivers at once, so the event can live on the stack.
  const auto cliquer = [&] {
    QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(fiche.LabelDocumentation(), &relache);
  };

  fiche.ChoisirModele(3);
  ASSERT_TRUE(fiche.LabelDocumentation()->isVisibleTo(&fiche));
  cliquer();
  // Model 3 has filled in its server address, so going to model 2 raises the question. The answer
  // must be queued before the call.
  messages->Reponses = {kResultatOui};
  fiche.ChoisirModele(2);
  EXPECT_EQ(fiche.LabelDocumentation()->Caption(), u"Voir la documentation fournie par l'ENT"_qs);
  cliquer();
  // The opener runs as a separate process, so the test waits until the file has some content
  // before reading it.
  ASSERT_TRUE(test::AttendreQue([&] { return QFileInfo(sortie).size() > 0; }));
  QFile ouvert(sortie);
  ASSERT_TRUE(ouvert.open(QIODevice::ReadOnly));
  // The whole content is compared, apart from surrounding blanks, so a file address left there by
  // the first click would fail the test.
  EXPECT_EQ(QString::fromUtf8(ouvert.readAll()).trimmed(), u"https://doc.ent-b.fr"_qs);
}

}  // namespace
}  // namespace orvane
