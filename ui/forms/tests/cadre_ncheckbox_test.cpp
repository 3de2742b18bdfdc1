/*
 * Checks the frame that stacks an HTML viewer, a panel of added controls and a bottom check box.
 * The tests first cover the function that turns four texts into HTML, then drive a frame held by a
 * general box. Calls mostly go through TOvCustomNCheckBox and the results are read on the frame:
 * which parts are hidden, their heights and order, the controls by name or position. The
 * Actualisations counter tells whether a call rebuilt the frame.
 */
#include "ui/forms/dialogues/cadre_ncheckbox.h"

#include "foundation/base/exceptions.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/html/visionneuse_html.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

TEST(CadreNCheckBox, HtmlDesQuatreTextes) {
  struct Cas {
    const char* nom;
    QString titre, texte, titreQuestion, question;
    bool html;
    QString attendu;
  };
  const QString gras = u"<div style=\"font-weight: bold;\">"_qs;
  // Each non-empty text becomes a div, the two titles bold, with one br between neighbours and
  // none for a missing text. In "x\r\ny" the carriage return is dropped and the line feed becomes
  // a br, giving "x<br />y"; a lone one disappears too, so "a\rb" gives "ab". The HTML flag spares
  // the message alone: its tags and its "\r\n" pass unchanged, while titles and question are still
  // escaped.
  const std::vector<Cas> cas = {
      {"rien", {}, {}, {}, {}, false, QString()},
      {"texte seul", {}, u"B"_qs, {}, {}, false, u"<div>B</div>"_qs},
      {"titre et texte", u"A"_qs, u"B"_qs, {}, {}, false, gras + u"A</div><br /><div>B</div>"_qs},
      {"les quatre, échappés", u"a<b"_qs, u"x\r\ny & \"z\""_qs, u"Q\nR"_qs, u"1 > 0"_qs, false,
       gras + u"a&lt;b</div><br /><div>x<br />y &amp; &quot;z&quot;</div><br />"_qs + gras +
           u"Q<br />R</div><br /><div>1 &gt; 0</div>"_qs},
      {"balise du texte échappée", {}, u"un <b>mot</b>"_qs, {}, {}, false, u"<div>un &lt;b&gt;mot&lt;/b&gt;</div>"_qs},
      {"texte HTML tel quel",
       u"<i>t</i>"_qs,
       u"un <b>mot</b>\r\n"_qs,
       {},
       u"<q>"_qs,
       true,
       gras + u"&lt;i&gt;t&lt;/i&gt;</div><br /><div>un <b>mot</b>\r\n</div><br /><div>&lt;q&gt;</div>"_qs},
      {"question seule", {}, {}, {}, u"Continuer ?"_qs, false, u"<div>Continuer ?</div>"_qs},
      {"retour chariot isolé ôté",
       {},
       u"a\rb"_qs,
       u"c\r"_qs,
       {},
       false,
       u"<div>ab</div><br />"_qs + gras + u"c</div>"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(HtmlCadreNCheckBox(c.titre, c.texte, c.titreQuestion, c.question, c.html), c.attendu);
  }
}

// A general box holding the frame, as the boxes with check boxes do.
struct Boite {
  // The order matters: the frame exists first, the box receives it as content, PossederContenu
  // hands over its deletion, and the helper is tied to both last.
  Boite() : frame(new TFrameNCheckBox) {
    boite = std::make_unique<TOvBoiteDeDialogueGenerale>(nullptr, BD(OvBFermer), u"Titre"_qs, frame);
    boite->PossederContenu();
    ncheck = std::make_unique<TOvCustomNCheckBox>(boite.get(), frame);
  }
  // Not owned here: the box deletes it, so it must not be used once boite is gone.
  TFrameNCheckBox* frame;
  std::unique_ptr<TOvBoiteDeDialogueGenerale> boite;
  // Declared after the box, hence destroyed before it, while the box and frame it was given still
  // exist.
  std::unique_ptr<TOvCustomNCheckBox> ncheck;
};

TEST(CadreNCheckBox, TexteSeulEtTextesRangesSansBlancs) {
  Boite b;
  EXPECT_TRUE(b.frame->PanelCheckBox()->isHidden());
  EXPECT_TRUE(b.frame->CheckBoxBas()->isHidden());
  EXPECT_EQ(b.frame->maximumHeight(), 450);

  b.ncheck->SetTexteMessage(u"  Le serveur a redémarré.\n"_qs);
  // The text is trimmed when it is set, so the stored value has neither the leading blanks nor the
  // final line feed.
  EXPECT_EQ(b.ncheck->GetTexteMessage(), u"Le serveur a redémarré."_qs);
  EXPECT_FALSE(b.frame->HTMLViewer()->isHidden());
  EXPECT_TRUE(b.frame->PanelCheckBox()->isHidden());
  EXPECT_TRUE(b.frame->CheckBoxBas()->isHidden());
  EXPECT_EQ(b.frame->HTML(), u"<div>Le serveur a redémarré.</div>"_qs);
  EXPECT_TRUE(b.frame->HTMLViewer()->Texte().contains(u"redémarré"_qs));
  // The box took its least content size.
  EXPECT_GE(b.boite->Contenu()->width(), 450);
  EXPECT_GE(b.boite->Contenu()->height(), 80);

  // The same text, blanks around it or not: nothing is rebuilt.
  const int32_t actualisations = b.frame->Actualisations();
  // Trimming comes before the comparison: both calls reduce to the text already held, and the
  // counter does not move.
  b.ncheck->SetTexteMessage(u"Le serveur a redémarré."_qs);
  b.ncheck->SetTexteMessage(u"\tLe serveur a redémarré.  "_qs);
  EXPECT_EQ(b.frame->Actualisations(), actualisations);
  // A number outside the texts rebuilds at once.
  b.frame->SetTexte(kNombreTextesNCheckBox, u"x"_qs);
  EXPECT_EQ(b.frame->Actualisations(), actualisations + 1);

  // The message as HTML, and back.
  b.ncheck->SetTexteMessage(u"un <b>mot</b>"_qs);
  EXPECT_TRUE(b.frame->HTMLViewer()->Texte().contains(u"<b>"_qs));
  // The text is not set again: changing the flag alone lays out the current one anew, and the tags
  // shown literally just before become formatting.
  b.ncheck->SetDisplayHTML(true);
  EXPECT_TRUE(b.ncheck->GetDisplayHTML());
  EXPECT_EQ(b.frame->HTMLViewer()->Texte(), u"un mot"_qs);

  // Nothing left: the viewer hides.
  b.ncheck->SetTexteMessage(QString());
  EXPECT_TRUE(b.frame->HTMLViewer()->isHidden());
  EXPECT_TRUE(b.frame->HTML().isEmpty());
}

TEST(CadreNCheckBox, CaseDuBasEtHauteurMaximale) {
  Boite b;
  b.ncheck->SetTexteCheckBoxBas(u"Ne plus afficher ce message"_qs);
  EXPECT_FALSE(b.frame->CheckBoxBas()->isHidden());
  EXPECT_EQ(b.frame->CheckBoxBas()->Caption(), u"Ne plus afficher ce message"_qs);
  // No message was given, so the viewer stays hidden and takes no room.
  EXPECT_TRUE(b.frame->HTMLViewer()->isHidden());
  // Its state does not size the box again.
  const int32_t actualisations = b.frame->Actualisations();
  b.ncheck->SetCheckBoxBasChecked(true);
  b.ncheck->SetCheckBoxBasEnabled(false);
  EXPECT_TRUE(b.ncheck->GetCheckBoxBasChecked());
  EXPECT_FALSE(b.ncheck->GetCheckBoxBasEnabled());
  EXPECT_EQ(b.frame->Actualisations(), actualisations);

  // A long text: the viewer gets what the list and the bottom box leave of
  // 450 pixels, and the frame never grows past them.
  b.ncheck->AjouterUneCheckBox(u"Relancer les tâches"_qs, 0, u"relancer"_qs, -1, false, {});
  // 29 characters repeated 400 times, 11,600 in all, far more than 450 pixels can show, so that
  // the height limit really applies.
  b.ncheck->SetTexteMessage(QString(u"Une longue ligne de message. "_qs).repeated(400));
  const TMarges mv = Margins(b.frame->HTMLViewer());
  const TMarges mp = Margins(b.frame->PanelCheckBox());
  const TMarges mc = Margins(b.frame->CheckBoxBas());
  // Each part costs its height plus its top and bottom margins. For instance, viewer margins of 3
  // and 3, a list taking 30 and a bottom box taking 25 would leave 450 - 6 - 30 - 25 = 389 for the
  // viewer.
  const int32_t reste = 450 - mv.Top - mv.Bottom - (b.frame->PanelCheckBox()->height() + mp.Top + mp.Bottom) -
                        (b.frame->CheckBoxBas()->height() + mc.Top + mc.Bottom);
  EXPECT_LE(b.frame->HTMLViewer()->height(), reste);
  // The lower bound shows that the viewer really uses the room left, to within 40 pixels, instead
  // of merely staying under the limit.
  EXPECT_GT(b.frame->HTMLViewer()->height(), reste - 40);
  EXPECT_LE(b.frame->height(), 450);
  EXPECT_LE(b.boite->Contenu()->height(), 450);
  // Stacked in order: the viewer, the list, the bottom box.
  EXPECT_LT(b.frame->HTMLViewer()->y(), b.frame->PanelCheckBox()->y());
  EXPECT_LT(b.frame->PanelCheckBox()->y(), b.frame->CheckBoxBas()->y());
}

TEST(CadreNCheckBox, AjouterControlePositionsNiveauxEtNoms) {
  Boite b;
  // 1 is outside an empty list: appended; then 0 inserts before it.
  b.ncheck->AjouterUneCheckBox(u"Premier"_qs, 0, u"un"_qs, 1, true, {});
  // Position 0 puts this one before "Premier". The next two, at 99 and -1, fall outside the list
  // and are appended, which gives the order Second, un, radio, bouton.
  b.ncheck->AjouterUneCheckBox(u"Second"_qs, 2, QString(), 0, false, {});
  b.ncheck->AjouterUnRadioButton(u"Radio"_qs, 1, u"radio"_qs, 99, false, {});
  b.ncheck->AjouterUnBouton(u"Choisir"_qs, u"bouton"_qs, -1, {});
  TFrameNCheckBox* f = b.frame;
  ASSERT_EQ(f->NombreControles(), 4);
  EXPECT_EQ(f->NomControle(0), u"Second"_qs);  // the caption names it
  EXPECT_EQ(f->NomControle(1), u"un"_qs);
  EXPECT_EQ(f->NomControle(2), u"radio"_qs);
  EXPECT_EQ(f->NomControle(3), u"bouton"_qs);
  EXPECT_FALSE(f->PanelCheckBox()->isHidden());
  for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(f->Controle(n)->parentWidget(), f->PanelCheckBox());

  // Levels multiply the default left margin; top and right are 0.
  const int32_t gauche = kMargesParDefaut.Left;
  // The levels given were 2, 0 and 1 for Second, un and radio, hence twice the default margin,
  // none, and once.
  EXPECT_EQ(Margins(f->Controle(0)).Left, 2 * gauche);
  EXPECT_EQ(Margins(f->Controle(1)).Left, 0);
  EXPECT_EQ(Margins(f->Controle(2)).Left, gauche);
  EXPECT_EQ(Margins(f->Controle(0)).Top, 0);
  EXPECT_EQ(Margins(f->Controle(0)).Right, 0);
  EXPECT_EQ(Align(f->Controle(0)), alTop);
  EXPECT_TRUE(AlignWithMargins(f->Controle(0)));

  // Stacked in list order; the panel as high as the stack.
  for (int32_t n = 1; n < 4; ++n) EXPECT_GT(f->Controle(n)->y(), f->Controle(n - 1)->y());
  const QWidget* dernier = f->Controle(3);
  // The bottom margin of the last control counts in the panel's height; without it the last row
  // would touch the edge.
  EXPECT_EQ(f->PanelCheckBox()->height(), dernier->y() + dernier->height() + Margins(dernier).Bottom);

  // A choice button: packed to the left, its right margin fills the row.
  auto* bouton = dynamic_cast<TButtonChoix*>(f->Controle(3));
  ASSERT_TRUE(bouton);
  EXPECT_EQ(bouton->GroupeAlignement(), taLeftJustify);
  EXPECT_EQ(Margins(bouton).Left, 0);
  // In a panel 440 wide, a button computed at 100 gets a right margin of 340. The max keeps the
  // margin from going negative when the caption is wider than the panel.
  EXPECT_EQ(Margins(bouton).Right, std::max(0, f->PanelCheckBox()->width() - bouton->TailleCalculee().width()));

  // The states by name (case ignored), as given at creation.
  EXPECT_FALSE(b.ncheck->GetCheckBoxChecked(u"second"_qs));
  EXPECT_TRUE(b.ncheck->GetCheckBoxChecked(u"UN"_qs));
  b.ncheck->SetCheckBoxChecked(u"radio"_qs, true);
  EXPECT_TRUE(b.ncheck->GetCheckBoxChecked(u"radio"_qs));
  // The enabled state works for a choice button too, unlike the checked state, which
  // EtatCocheDUnBoutonDeChoixRefuse shows to throw.
  b.ncheck->SetCheckBoxEnabled(u"bouton"_qs, false);
  EXPECT_FALSE(b.ncheck->GetCheckBoxEnabled(u"bouton"_qs));
  EXPECT_TRUE(b.ncheck->GetCheckBoxEnabled(u"un"_qs));
  // A name never added: nothing happens.
  EXPECT_FALSE(b.ncheck->GetCheckBoxChecked(u"inconnu"_qs));
  EXPECT_NO_THROW(b.ncheck->SetCheckBoxChecked(u"inconnu"_qs, true));

  // Visible ones counted, hidden skipped.
  EXPECT_EQ(b.ncheck->GetNbCheckBox(), 4);
  // Hiding list position 1 shifts the visible ranks: 0, 1 and 2 now stand for list positions 0, 2
  // and 3, and rank 3 gives an empty name.
  f->Controle(1)->hide();
  EXPECT_EQ(b.ncheck->GetNbCheckBox(), 3);
  EXPECT_EQ(b.ncheck->GetNomIemeCheckBoxVisible(0), u"Second"_qs);
  EXPECT_EQ(b.ncheck->GetNomIemeCheckBoxVisible(1), u"radio"_qs);
  EXPECT_EQ(b.ncheck->GetNomIemeCheckBoxVisible(2), u"bouton"_qs);
  EXPECT_EQ(b.ncheck->GetNomIemeCheckBoxVisible(3), QString());
}

TEST(CadreNCheckBox, EtatCocheDUnBoutonDeChoixRefuse) {
  Boite b;
  b.ncheck->AjouterUnBouton(u"Choisir"_qs, u"bouton"_qs, -1, {});
  // The name is found but the control has no checked state, so the call throws, whereas an unknown
  // name quietly gives false.
  EXPECT_THROW(b.ncheck->GetCheckBoxChecked(u"bouton"_qs), EInvalidCast);
  EXPECT_THROW(b.ncheck->SetCheckBoxChecked(u"bouton"_qs, true), EInvalidCast);
}

TEST(CadreNCheckBox, ClicsParNom) {
  Boite b;
  std::vector<QObject*> clics;
  // One handler serves several controls; the sender it stores tells which of them was clicked.
  const TNotifyEvent noter = [&](QObject* sender) { clics.push_back(sender); };
  b.ncheck->AjouterUneCheckBox(u"Case"_qs, 0, u"case"_qs, -1, true, noter);
  b.ncheck->AjouterUnBouton(u"Choisir"_qs, u"bouton"_qs, -1, noter);
  b.ncheck->AjouterUnRadioButton(u"Radio"_qs, 0, u"radio"_qs, -1, false, {});
  // Checked at creation without a click.
  EXPECT_TRUE(clics.empty());
  QWidget* caseACocher = b.frame->ControleNomme(u"case"_qs);
  QWidget* bouton = b.frame->ControleNomme(u"bouton"_qs);
  // Changing the state from code runs the click handler just as a user's click does, so callers
  // must expect their handler to be called.
  b.ncheck->SetCheckBoxChecked(u"case"_qs, false);
  dynamic_cast<QAbstractButton*>(bouton)->click();
  EXPECT_EQ(clics, (std::vector<QObject*>{caseACocher, bouton}));
  EXPECT_TRUE(b.ncheck->GetCheckBoxOnClick(u"case"_qs));
  // The radio button was added with an empty handler, which tests as false.
  EXPECT_FALSE(b.ncheck->GetCheckBoxOnClick(u"radio"_qs));
  b.ncheck->SetCheckBoxOnClick(u"radio"_qs, noter);
  b.ncheck->SetCheckBoxChecked(u"radio"_qs, true);
  EXPECT_EQ(clics.back(), b.frame->ControleNomme(u"radio"_qs));
  b.ncheck->SetCheckBoxOnClick(u"case"_qs, {});
  b.ncheck->SetCheckBoxChecked(u"case"_qs, true);
  // The three are case, bouton and radio. The last change of "case" adds none because its handler
  // was emptied just before.
  EXPECT_EQ(clics.size(), 3u);
}

}  // namespace
}  // namespace orvane
