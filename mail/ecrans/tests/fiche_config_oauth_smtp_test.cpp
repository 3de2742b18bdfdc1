// The OAuth settings form offscreen: what it shows by host and choice, and
// the configuration it hands back when validated.
#include "mail/ecrans/fiche_config_oauth_smtp.h"

#include "application/messages/message_simple.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "ui/controls/controles_skin.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextDocument>

#include <vector>

namespace orvane {
namespace {

// Builds the OAuth settings form without showing it and checks which application it picks, then
// runs it modally and checks what it hands back. Applications() parses a set of predefined
// applications from JSON and Parametres() makes an account from a host and a login. The fixture's
// Fiche() joins the two with the Shift+Ctrl state and passes them to the form's constructor, so
// the first test can drive the choice from a table. The second test scripts the open dialog and
// reads the resulting configuration after it has closed.
TypeApplicationsOAuthPredefinies Applications() {
  return LireApplicationsOAuthPredefinies(
      R"({"hoteSmtp":"smtp.messagerie.exemple","domainesMinistere":["ac-exemple.fr"],"hoteIdentite":"https://login.exemple",)"
      R"("ressourceMessagerie":"https://messagerie.exemple/","idClientEditeur":"id-editeur",)"
      R"("idClientMinistere":"id-ministere","secretMinistere":"secret-ministere","selPasserelle":"SEL"})");
}

// The login is stored after InitialiserValeursChiffrees, so whatever that call puts in the
// encrypted fields, the login given here is the one that stays.
TypeParametresSmtp Parametres(const QString& hote, const QString& login) {
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
  InitialiserValeursChiffrees(p);
  p.ConfigSmtp.NomServeur = hote;
  p.ConfigSmtp.Identifiant = TypeLoginChiffre::Create(login);
  return p;
}

class FicheConfigOAuthSmtp : public testing::Test {
 protected:
  // Shift+Ctrl is a constructor argument, so no key press has to be simulated. The form gets a raw
  // pointer to identite_, which must outlive it; the fixture does, since each test holds its form
  // in a local variable.
  std::unique_ptr<TFicheConfigOAuthSmtp> Fiche(const QString& hote, const QString& login, bool shiftCtrl,
                                               bool scenario = true) {
    return std::make_unique<TFicheConfigOAuthSmtp>(nullptr, identite_.get(), nullptr, nullptr, Parametres(hote, login),
                                                   u"https://passerelle.exemple"_qs, scenario, nullptr, Applications(),
                                                   shiftCtrl);
  }
  IPtr<IInformationApplication> identite_{Creer<test::TInformationApplicationTemoin>(u"Velmo"_qs, TypeVersion{24})};
};

// A new account by host, login and Shift+Ctrl, then the device grant chosen.
TEST_F(FicheConfigOAuthSmtp, HotesEtChoix) {
  const QString editeur = u"- Application prédéfinie enregistrée par Orvane -"_qs;
  const QString ministere = u"- Application prédéfinie enregistrée par le ministère de l'Éducation nationale -"_qs;
  struct Cas {
    const char* nom;
    QString hote, login;
    bool shiftCtrl;
    QString libelle;  // empty: the own application
    QString autorisation;
    // After choosing the device grant: the predefined one still in use, the device endpoint.
    bool predefinieApres;
    QString peripherique;
  };
  // The host matches whatever its case, as the capitals of the first row show. The login's domain
  // then decides: lycee.fr gives the publisher's application and "common" endpoints, ac-exemple.fr
  // is listed in domainesMinistere and gives the ministry's with "organizations". Shift+Ctrl
  // forces the ministry's for lycee.fr, and an unknown host leaves the own application with empty
  // endpoints.
  const std::vector<Cas> cas = {
      {"éditeur", u"SMTP.messagerie.exemple"_qs, u"vs@lycee.fr"_qs, false, editeur,
       u"https://login.exemple/common/oauth2/v2.0/authorize"_qs, true,
       u"https://login.exemple/common/oauth2/v2.0/devicecode"_qs},
      {"ministère", u"smtp.messagerie.exemple"_qs, u"vs@ac-exemple.fr"_qs, false, ministere,
       u"https://login.exemple/organizations/oauth2/v2.0/authorize"_qs, false, QString()},
      {"ordinaire avec Maj+Ctrl", u"smtp.messagerie.exemple"_qs, u"vs@lycee.fr"_qs, true, ministere,
       u"https://login.exemple/organizations/oauth2/v2.0/authorize"_qs, false, QString()},
      {"autre hôte", u"smtp.lycee.fr"_qs, u"vs@lycee.fr"_qs, false, QString(), QString(), false, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto fiche = Fiche(c.hote, c.login, c.shiftCtrl);
    EXPECT_EQ(fiche->windowTitle(), u"Configuration OAuth"_qs);
    // isHidden() reads the widget's own hidden state. isVisible() would be false throughout,
    // because the form is not shown in this test.
    EXPECT_EQ(fiche->GbAppOrvane()->isHidden(), c.libelle.isEmpty());
    EXPECT_EQ(fiche->GbAppPerso()->isHidden(), !c.libelle.isEmpty());
    EXPECT_EQ(fiche->LibellePredefini()->text(), c.libelle);
    EXPECT_EQ(fiche->EdtPointTermAutorisation()->text(), c.autorisation);
    // The whole row is hidden or shown through the field's parent, so the field's own isHidden()
    // would not tell.
    EXPECT_FALSE(fiche->EdtPointTermAutorisation()->parentWidget()->isHidden());
    EXPECT_TRUE(fiche->EdtPointTermPeripherique()->parentWidget()->isHidden());
    EXPECT_TRUE(fiche->CbPkce()->isChecked());
    EXPECT_EQ(fiche->LabelJetons()->text(), u"Il n'y a pas de jeton OAuth pour l'instant"_qs);
    // The link reads as its words, drawn from its HTML.
    EXPECT_EQ(fiche->LabelEnSavoirPlus()->textFormat(), Qt::RichText);
    QTextDocument lien;
    lien.setHtml(fiche->LabelEnSavoirPlus()->text());
    EXPECT_EQ(lien.toPlainText(), u"En savoir plus sur la configuration OAuth"_qs);
    EXPECT_FALSE(fiche->BtnActualiserJetons()->isEnabled());

    // click() also emits the clicked signal, which setChecked() does not.
    fiche->RbDeviceGrant()->click();
    // Only the publisher's application survives the device grant. Both ministry rows fall back to
    // the own application, whose device endpoint is empty.
    EXPECT_EQ(fiche->GbAppOrvane()->isHidden(), !c.predefinieApres);
    EXPECT_FALSE(fiche->EdtPointTermPeripherique()->parentWidget()->isHidden());
    EXPECT_TRUE(fiche->CbPkce()->isHidden());
    EXPECT_EQ(fiche->EdtPointTermPeripherique()->text(), c.peripherique);
  }
}

// Validated, the form hands back the edited configuration: the own
// application typed, the scope changed; the scenario box hidden when asked.
TEST_F(FicheConfigOAuthSmtp, ValiderRendLaConfiguration) {
  const auto fiche = Fiche(u"smtp.messagerie.exemple"_qs, u"vs@lycee.fr"_qs, false, false);
  EXPECT_TRUE(fiche->GbScenario()->isHidden());
  // The script must be in place before ExecuterModal(), which blocks until the dialog closes.
  test::TPiloteDialogue pilote([](QDialog* d) {
    auto* f = static_cast<TFicheConfigOAuthSmtp*>(d);
    // Without this step the form would still be on the publisher's application, which this host
    // and login select.
    f->btnVersAppPersoClick();
    f->EdtIdClient()->setText(u"mon-id"_qs);
    f->EdtPointTermJeton()->setText(u"https://auth.lycee.fr/token"_qs);
    f->BtnValider()->click();
  });
  EXPECT_EQ(fiche->ExecuterModal(), kResultatOk);
  EXPECT_TRUE(pilote.Execute());
  const TypeConfigOAuthSmtp config = fiche->ConfigOAuth();
  EXPECT_EQ(config.Scenario, TypeScenarioOAuth::soaCodeGrant);
  EXPECT_EQ(config.IdClient.EnClair(), u"mon-id"_qs);
  EXPECT_EQ(config.PointTermJeton, u"https://auth.lycee.fr/token"_qs);
  // Moving to the own application keeps the publisher's authorization endpoint as a starting
  // value; only the token endpoint was typed over.
  EXPECT_EQ(config.PointTermAutorisation, u"https://login.exemple/common/oauth2/v2.0/authorize"_qs);
  EXPECT_TRUE(config.Pkce);
}

}  // namespace
}  // namespace orvane
