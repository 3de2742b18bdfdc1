// The CAS identification dialog and its frame: the first-connection modes
// and their panels, the values shown and read back, the dependent controls
// and the read-only flag.
#include "delegation/ecrans/frame_as_config_client_cas.h"

#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

namespace orvane {
namespace {

using enum TypeAttributUtilisateurCas;
using enum TypeModePremiereConnexionCas;
using enum TypeProfilUtilisateurCas;

class ConfigClientCas : public testing::Test {
 protected:
  void Ouvrir(bool lectureSeule) {
    fiche = std::make_unique<TFicheAS_ConfigClientCas>(nullptr);
    frame = TOvSkinFrame::Construire<TFrameASConfigClientCasKelSimple>(fiche.get(), u"Velmo"_qs, lectureSeule);
    fiche->SetFrame(frame);
    fiche->SetLectureSeule(lectureSeule);
  }
  // The panels shown: identity, product identifier, access refused.
  QString Panneaux() const {
    QString s;
    for (QWidget* p : {frame->PanelInfoAuth(), frame->PanelIdProduit(), frame->PanelAccesRefuse()})
      s += p->isVisibleTo(frame) ? u'1' : u'0';
    return s;
  }

  std::unique_ptr<TFicheAS_ConfigClientCas> fiche;
  TFrameASConfigClientCasKelSimple* frame = nullptr;
};

// Each stored mode: the combo's selection, the panels, the mode read back
// (a mode the combo does not list is kept, not turned into the first).
TEST_F(ConfigClientCas, ModesEtPanneaux) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
  EXPECT_EQ(fiche->windowTitle(), u"Identification des utilisateurs"_qs);
  EXPECT_EQ(frame->GroupBoxPremiereConnexion()->Caption(),
            u"Reconnaissance de l'utilisateur dans Velmo à la première connexion"_qs);
  EXPECT_EQ(frame->ComboPremiereConnexion()->itemText(1), u"Avec l'identifiant CAS déjà renseigné dans Velmo"_qs);
  struct Cas {
    TypeModePremiereConnexionCas mode;
    int32_t index;
    const char* panneaux;
  };
  const Cas table[] = {
      {mpcChercherParIdentite, 0, "100"},
      {mpcChercherParIdProduit, -1, "010"},
      {mpcDoubleAuth, -1, "000"},
      {mpcRefuserAcces, 1, "001"},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    TypeParamAuthCas param;
    param.ModePremiereConnexion = c.mode;
    fiche->SetParametres(param);
    EXPECT_EQ(frame->ComboPremiereConnexion()->currentIndex(), c.index);
    EXPECT_EQ(Panneaux(), QString::fromLatin1(c.panneaux));
    EXPECT_EQ(fiche->Parametres().ModePremiereConnexion, c.mode);
  }
  // Choosing the second item: only the text about CAS identifiers.
  frame->ComboPremiereConnexion()->setCurrentIndex(1);
  EXPECT_EQ(Panneaux(), u"001"_qs);
  EXPECT_EQ(frame->LabelInfoAccesRefuse()->Caption(),
            u"Ce choix nécessite que les identifiants CAS soient déjà renseignés dans Velmo."_qs);
  EXPECT_EQ(fiche->Parametres().ModePremiereConnexion, mpcRefuserAcces);
  frame->ComboPremiereConnexion()->setCurrentIndex(0);
  EXPECT_EQ(fiche->Parametres().ModePremiereConnexion, mpcChercherParIdentite);
}

// Attribute names and profile values shown and read back; the login
// attribute's edit follows its radio button; the filters' title names the
// categories attribute.
TEST_F(ConfigClientCas, ValeursAfficheesEtRelues) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir(false));
  TypeParamAuthCas param;
  param.UtiliserAttributLogin = true;
  param.NomsAttributs[aucLogin] = u"uid"_qs;
  param.NomsAttributs[aucCategories] = u"profil"_qs;
  param.NomsAttributs[aucIdProduit] = u"idVelmo"_qs;
  param.FiltresCategories[pucEleves].Valeurs = {u"eleve"_qs, u"apprenant"_qs};
  param.UrlServeurCas = u"https://cas.ent.fr"_qs;
  fiche->SetParametres(param);
  EXPECT_EQ(frame->EditAttribut(aucLogin)->text(), u"uid"_qs);
  EXPECT_TRUE(frame->EditAttribut(aucLogin)->isEnabled());
  EXPECT_EQ(frame->EditProfil(pucEleves)->text(), u"eleve;apprenant"_qs);
  EXPECT_EQ(frame->EditProfil(pucPersonnelsTechniques), nullptr);
  EXPECT_EQ(frame->GroupBoxFiltres()->Caption(), u"Personnalisation des valeurs de l'attribut CAS \"profil\""_qs);

  frame->EditProfil(pucParents)->setText(u"parent; responsable ;tuteur"_qs);
  frame->EditProfil(pucEleves)->setText(QString());
  frame->EditAttribut(aucNom)->setText(u"sn"_qs);
  frame->RbSubject()->SetChecked(true);
  EXPECT_FALSE(frame->EditAttribut(aucLogin)->isEnabled());
  const TypeParamAuthCas lu = fiche->Parametres();
  EXPECT_EQ(lu.FiltresCategories[pucParents].Valeurs.size(), 3);
  EXPECT_TRUE(lu.FiltresCategories[pucEleves].Valeurs.isEmpty());
  EXPECT_EQ(lu.NomsAttributs[aucNom], u"sn"_qs);
  EXPECT_EQ(lu.NomsAttributs[aucIdProduit], u"idVelmo"_qs);
  EXPECT_FALSE(lu.UtiliserAttributLogin);
  EXPECT_EQ(lu.UrlServeurCas, u"https://cas.ent.fr"_qs);

  // Validated: closes with OK.
  test::TPiloteDialogue pilote([&](QDialog*) { fiche->BtnValider()->click(); });
  EXPECT_EQ(fiche->ExecuterModal(), kResultatOk);
  EXPECT_TRUE(pilote.Execute());
}

TEST_F(ConfigClientCas, LectureSeule) {
  ASSERT_NO_FATAL_FAILURE(Ouvrir(true));
  fiche->SetParametres(TypeParamAuthCas());
  EXPECT_FALSE(fiche->BtnValider()->isEnabled());
  for (QWidget* c :
       {static_cast<QWidget*>(frame->ComboPremiereConnexion()), static_cast<QWidget*>(frame->EditAttribut(aucNom)),
        static_cast<QWidget*>(frame->RbSubject()), static_cast<QWidget*>(frame->EditProfil(pucProfesseurs))})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
}

}  // namespace
}  // namespace orvane
