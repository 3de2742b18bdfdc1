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
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <optional>

namespace orvane {
namespace {

using enum TypeDelegationAuthentification;
using enum TypeModePremiereConnexionCas;

TEST(UrlsCas, ControlesALaSortie) {
  const QString attenduServeur = u"Elle doit impérativement commencer par \"https://\" ou \"http://\""_qs;
  const QString attenduLogin =
      u"Elle doit impérativement : \r\n - commencer par \"https://\" ou \"http://\"\r\n - se terminer par \"/login\""_qs;
  const QString attenduValidation =
      u"Elle doit impérativement : \r\n - commencer par \"https://\" ou \"http://\"\r\n - se terminer par "
      u"\"/samlValidate\" ou \"/serviceValidate\" ou \"/proxyValidate\""_qs;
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
    const QString attendu = c.controle == MessageUrlServeurCas ? attenduServeur
                            : c.controle == MessageUrlLoginCas ? attenduLogin
                                                               : attenduValidation;
    EXPECT_EQ(message, c.accepte ? QString() : attendu) << c.url.toStdString();
  }
}

class ParametresClientCas : public testing::Test {
 protected:
  ~ParametresClientCas() override {
    fiche.reset();
    essai.reset();
  }
  void Demarrer() {
    essai = std::make_unique<test::TModelePublicationEssai>(test::TypeLancementServeurEssai::EnProcessus,
                                                            QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(essai->DemarrerAvec(
        {u"gestion_delegations"_qs},
        {{u"gestion_delegations"_qs,
          QJsonObject{{u"delegations"_qs, QJsonArray{QJsonObject{{u"protocole"_qs, u"daCAS"_qs},
                                                                 {u"modes"_qs, QJsonArray{u"ML_ModeAdministratif"_qs}},
                                                                 {u"url_service"_qs, u"https://srv.lycee.fr/edt"_qs}}}},
                      {u"parametres"_qs, QJsonArray{}}}}},
        erreur))
        << erreur.toStdString();
    essai->Modele()->ActiverActualisation(false);
    auto* gestion = essai->Modele()->GetObjet<TGestionASDelegationsAuthentification>();
    ASSERT_NE(gestion, nullptr);
    gestion->Actualiser();
    fournisseur = gestion->NouveauFournisseur(daCAS);
    ASSERT_TRUE(fournisseur);
    cas = dynamic_cast<IFournisseurInformationCas*>(fournisseur.get());
    messages.emplace();
    fiche = std::make_unique<TFrameParametresClientCasKel>(essai->Modele(), fiches.get(), fournisseur.get());
    fiche->Initialiser(false, u"Définir une délégation Protocole CAS"_qs, nullptr);
  }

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
  EXPECT_EQ(fiche->RbConfigPerso()->Checked(), !cas->GetParamAuthCas().ConfigStandard);

  fiche->RbConfigStd()->SetChecked(true);
  EXPECT_TRUE(fiche->GridConfigStd()->isVisibleTo(fiche.get()));
  EXPECT_FALSE(fiche->GridConfigPerso()->isVisibleTo(fiche.get()));
  fiche->EditUrlServeurCas()->setText(u"https://cas.ent.fr/cas"_qs);
  EXPECT_TRUE(fiche->SortieUrl(fiche->EditUrlServeurCas()));
  EXPECT_TRUE(fiche->EditUrlAuthServeurCas()->text().startsWith(u"https://cas.ent.fr/cas/login"_qs))
      << fiche->EditUrlAuthServeurCas()->text().toStdString();
  EXPECT_TRUE(fiche->EditUrlValidServeurCas()->text().startsWith(u"https://cas.ent.fr/cas/samlValidate"_qs))
      << fiche->EditUrlValidServeurCas()->text().toStdString();
  EXPECT_FALSE(fiche->LabelAlerteHttp()->isVisibleTo(fiche.get()));

  fiche->EditUrlServeurCas()->setText(u"cas.ent.fr"_qs);
  EXPECT_FALSE(fiche->SortieUrl(fiche->EditUrlServeurCas()));
  EXPECT_EQ(fiche->EditUrlServeurCas()->text(), u"cas.ent.fr"_qs);
  EXPECT_EQ((*messages)->Messages.value(0),
            u"0|L'URL saisie n'est pas valide|Elle doit impérativement commencer par \"https://\" ou \"http://\""_qs);

  fiche->EditUrlServeurCas()->setText(u"http://cas.ent.fr/cas"_qs);
  EXPECT_TRUE(fiche->SortieUrl(fiche->EditUrlServeurCas()));
  EXPECT_TRUE(fiche->LabelAlerteHttp()->isVisibleTo(fiche.get()));

  fiche->RbConfigPerso()->SetChecked(true);
  EXPECT_TRUE(fiche->GridConfigPerso()->isVisibleTo(fiche.get()));
  fiche->EditUrlLoginCas()->setText(QString());
  EXPECT_TRUE(fiche->SortieUrl(fiche->EditUrlLoginCas()));
  EXPECT_EQ(fiche->EditUrlLoginCas()->text(), u"/login"_qs);
}

// The provider's identification dialog gives back the first-connection mode;
// OK writes the name, the values and the service address.
TEST_F(ParametresClientCas, IdentificationEtValeursEcrites) {
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  test::TPiloteDialogue identification([](QDialog* d) {
    auto* dialogue = dynamic_cast<TFicheAS_ConfigClientCas*>(d);
    ASSERT_NE(dialogue, nullptr);
    auto* frame = dynamic_cast<TFrameASConfigClientCasKelSimple*>(dialogue->Frame());
    ASSERT_NE(frame, nullptr);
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
  const TypeParamAuthCas ecrit = cas->GetParamAuthCas();
  EXPECT_EQ(cas->GetNom(), u"ENT du lycée"_qs);
  EXPECT_EQ(ecrit.UrlLoginCas, u"https://cas.ent.fr/cas/login"_qs);
  EXPECT_EQ(ecrit.ModePremiereConnexion, mpcRefuserAcces);
  EXPECT_TRUE(ecrit.LoginDirect);
  EXPECT_FALSE(ecrit.ConfigStandard);
  EXPECT_EQ(cas->GetUrlDeService(), u"https://srv.lycee.fr/edt"_qs);

  // The login help by product, asked even without an anchor.
  fiche->BtnAideLoginDirect()->click();
  EXPECT_EQ(fiches->Montrees.size(), 1);
}

}  // namespace
}  // namespace orvane
