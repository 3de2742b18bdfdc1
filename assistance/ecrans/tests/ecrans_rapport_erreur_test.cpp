/*
 * Throws exceptions inside DelivrerSousGarde and checks both the dialogs shown and the reports
 * that the test HTTP server receives. SetUp installs the report screens and keeps the previous
 * display for TearDown to put back. Each test holds a manager from Gestion and sets up a
 * TPiloteDialogue before throwing; its callback copies the dialog's texts and answers it, and the
 * test then compares those copies.
 */
#include "assistance/ecrans/ecrans_rapport_erreur.h"

#include "application/ecrans/application_qt.h"
#include "assistance/ecrans/fiche_memo.h"
#include "foundation/base/exceptions.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/pool_http_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/dialogues/messages_ncheckbox.h"
#include "ui/forms/orthographe/memo_orthographe.h"

namespace orvane {
namespace {

OV_DECLARER_EXCEPTION(EEssaiSimple, Exception);

class EcransRapportErreur : public test::TPoolHttpEssai {
 protected:
  void SetUp() override {
    test::TPoolHttpEssai::SetUp();
    precedent_ = InstallerEcransRapportErreur();
  }
  void TearDown() override {
    InstallerAffichageRapportErreur(precedent_);
    test::TPoolHttpEssai::TearDown();
  }
  // The manager posts to /rapport on the fixture's server. EEssaiSimple stands in the last list,
  // on which MessageSimple relies to get a dialog without the report button; EConvertError is in
  // neither list.
  IPtr<TGestionRapportErreurAppGraphique> Gestion() {
    TypeDestinationRapportErreur destination;
    destination.SessionsHttp = pool_;
    destination.Url = Url("/rapport");
    return Creer<TGestionRapportErreurAppGraphique>(destination, std::vector<TClasseException>{},
                                                    std::vector<TClasseException>{ClasseException<EEssaiSimple>()});
  }
  TypeAffichageRapportErreur precedent_;
};

// An exception escaping an event handler reaches the bound manager: the
// dialog's button asks for the comment in the memo, then the report goes.
TEST_F(EcransRapportErreur, DepuisLaBoucleJusquAuRapport) {
  origine_.Route("/rapport", {200, "OK", {}, "merci"});
  const auto gestion = Gestion();
  const struct {
    const char* nom;
    bool envoyer;
    bool validerMemo;
    const char* commentaire;  // nullptr: nothing posted
  } cas[] = {
      {"fermé sans envoi", false, false, nullptr},
      {"envoi commenté", true, true, "<Commentaire>vu sur la grille</Commentaire>"},
      {"mémo annulé", true, false, "<Commentaire/>"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const qsizetype avant = origine_.Requetes().size();
    QString titre, titreFenetre, message, captionMemo, titreMemo;
    // Declared outside the callback that fills it, so that the memo's pilot outlives that callback
    // and can still be queried after the throw. It stays null when the first dialog is rejected.
    std::unique_ptr<test::TPiloteDialogue> piloteMemo;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* boite = dynamic_cast<TOvInformationNCheckBox*>(d);
      ASSERT_NE(boite, nullptr);
      titre = boite->GetTitreMessage();
      titreFenetre = boite->windowTitle();
      message = boite->GetTexteMessage();
      if (!c.envoyer) {
        d->reject();
        return;
      }
      piloteMemo = std::make_unique<test::TPiloteDialogue>([&](QDialog* m) {
        auto* memo = dynamic_cast<TFicheMemo*>(m);
        ASSERT_NE(memo, nullptr);
        captionMemo = memo->windowTitle();
        titreMemo = memo->LabelMemo->text();
        // The text is typed even when the memo is then cancelled: that case expects an empty
        // Commentaire element, so the typed words must be dropped while the report still goes.
        memo->MemoTexte->SetTexte(u"vu sur la grille"_qs);
        (c.validerMemo ? memo->BtnValider : memo->BtnAnnule)->click();
      });
      ASSERT_NE(boite->Bouton(OvBRappErr), nullptr);
      EXPECT_EQ(boite->Bouton(OvBRappErr)->text(), u"&Envoyer le rapport"_qs);
      boite->Bouton(OvBRappErr)->click();
    });
    EXPECT_FALSE(DelivrerSousGarde([]() -> bool { throw EConvertError(u"valeur <12> invalide"_qs); }));
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(titre, u"Une erreur est survenue"_qs);
    EXPECT_TRUE(titreFenetre.startsWith(u"Erreur - "_qs)) << titreFenetre.toStdString();
    // The message is held as HTML: the angle brackets of <12> must arrive escaped.
    EXPECT_TRUE(message.contains(u"valeur &lt;12&gt; invalide"_qs)) << message.toStdString();
    if (c.envoyer) {
      EXPECT_TRUE(piloteMemo && piloteMemo->Execute());
      EXPECT_EQ(captionMemo, u"Envoi du rapport d'erreur"_qs);
      EXPECT_EQ(titreMemo, u"Complément d'informations"_qs);
    }
    // The server's list grows over the cases, so the expected size starts from avant: 0 + 0 for
    // the first case, 0 + 1 for the second, 1 + 1 for the third.
    const QList<test::TypeRequeteHttpEssai> recues = AttendreRequetes(avant + (c.commentaire ? 1 : 0));
    ASSERT_EQ(recues.size(), avant + (c.commentaire ? 1 : 0));
    if (c.commentaire) {
      EXPECT_TRUE(recues.last().corps.contains(c.commentaire)) << recues.last().corps.toStdString();
    }
  }
}

// A simple exception shows its message alone, without the report's button.
TEST_F(EcransRapportErreur, MessageSimple) {
  QString titre;
  {
    // The block ends the test's hold on the manager before the server's requests are checked.
    const auto gestion = Gestion();
    test::TPiloteDialogue pilote([&](QDialog* d) {
      auto* boite = dynamic_cast<TOvInformationNCheckBox*>(d);
      ASSERT_NE(boite, nullptr);
      titre = boite->GetTitreMessage();
      EXPECT_EQ(boite->Bouton(OvBRappErr), nullptr);
      d->reject();
    });
    DelivrerSousGarde([]() -> bool { throw EEssaiSimple(u"simple"_qs); });
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(titre, u"Une erreur est survenue"_qs);
  }
  EXPECT_TRUE(origine_.Requetes().isEmpty());
}

}  // namespace
}  // namespace orvane
