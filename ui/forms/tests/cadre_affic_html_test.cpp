/*
 * Checks the frame that shows an explanation, an error message and an HTML page, first by itself
 * and then inside the dialogue opened by its static Afficher. That call blocks and destroys the
 * dialogue on closing, so the second test copies what it needs from within the pilot's callback
 * and uses QPointer to see the deletion.
 */
#include "ui/forms/dialogues/cadre_affic_html.h"

#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/html/visionneuse_html.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

TEST(CadreAfficHtml, TextesEtViewer) {
  std::unique_ptr<TFrameAfficHtml> cadre(TOvSkinFrame::Construire<TFrameAfficHtml>(nullptr));
  cadre->AfficherExplication(u"La mise à jour ne peut pas se faire."_qs);
  cadre->AfficherMessageErreur(u"accès refusé"_qs);
  cadre->AfficherHtml(u"<p>Voir <b>l'aide</b></p>"_qs);
  EXPECT_EQ(cadre->ExplicationErreurComp()->Caption(), u"La mise à jour ne peut pas se faire."_qs);
  // The frame adds the "Erreur : " prefix itself; callers pass the bare message.
  EXPECT_EQ(cadre->MessageErreurComp()->Caption(), u"Erreur : accès refusé"_qs);
  TOvHTMLViewer* viewer = cadre->HTMLViewer();
  EXPECT_EQ(viewer->Texte(), u"Voir l'aide"_qs);
  EXPECT_FALSE(viewer->Editable());
  EXPECT_FALSE(viewer->CompactMode());
  EXPECT_TRUE(viewer->HTMLFontSize());
  EXPECT_EQ(viewer->CursorEdit(), Qt::PointingHandCursor);
  // The policy is a set of flags, so the mask also accepts StrongFocus, which includes TabFocus.
  EXPECT_TRUE(viewer->focusPolicy() & Qt::TabFocus);
  // The labels come first, the viewer below them.
  cadre->show();
  // Positions are compared only after show, once the layout has placed the controls.
  EXPECT_LT(cadre->ExplicationErreurComp()->y(), cadre->MessageErreurComp()->y());
  EXPECT_LT(cadre->MessageErreurComp()->y(), viewer->y());
}

TEST(CadreAfficHtml, AfficherDansUneBoiteQuiSeLibere) {
  for (const bool html : {true, false}) {
    SCOPED_TRACE(html);
    QPointer<TFrameAfficHtml> cadre;
    QPointer<QDialog> boite;
    QStringList boutons;
    QString page;
    QString message;
    bool redimensionnable = false;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      boite = d;
      cadre = d->findChild<TFrameAfficHtml*>();
      redimensionnable = d->isSizeGripEnabled();
      // Hidden buttons are left out, so the count of 1 below concerns what the user sees.
      for (TOvButton* b : d->findChildren<TOvButton*>())
        if (b->isVisible()) boutons.append(b->text());
      if (cadre) {
        page = cadre->HTMLViewer()->Texte();
        message = cadre->MessageErreurComp()->Caption();
      }
      auto* generale = dynamic_cast<TOvCustomBoiteDeDialogue*>(d);
      // Both branches close the dialogue: without the reject, a missing Fermer would leave
      // Afficher blocked.
      if (generale && generale->Bouton(OvBFermer))
        generale->Bouton(OvBFermer)->click();
      else
        d->reject();
    });
    TFrameAfficHtml::Afficher(u"Titre"_qs, u"Explication"_qs, u"échec"_qs, html ? u"<p>page</p>"_qs : QString());
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(boutons.size(), 1);
    EXPECT_TRUE(redimensionnable);
    // A null page leaves the viewer empty, while the error message is displayed in both passes.
    EXPECT_EQ(page, html ? u"page"_qs : QString());
    EXPECT_EQ(message, u"Erreur : échec"_qs);
    // Freed on closing, with its frame.
    EXPECT_TRUE(boite.isNull());
    EXPECT_TRUE(cadre.isNull());
  }
}

}  // namespace
}  // namespace orvane
