/*
 * Turns a list of recently opened bases into menu entries and keeps several menus equal to that
 * list. The entries are first worked out as plain values, then written into every managed menu. An
 * event from the list reaches a small subscriber object, which asks the manager to rebuild the
 * menus whole. A click leads back to a path through the number stored in the action's data. The
 * settings entry opens a modal dialog whose accepted number is handed to the list, not to the
 * menus.
 */
#include "ui/forms/menus/menu_dernieres_bases_ouvertes.h"

#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace orvane {

std::vector<TypeEntreeMenuBases> EntreesMenuDernieresBases(IGestionDernieresBasesOuvertes* bases, uint32_t options) {
  std::vector<TypeEntreeMenuBases> entrees;
  bool uneExiste = false;
  if (bases) {
    // The list is cut before the files are looked at, so a missing file still uses up a place:
    // with 5 bases, a limit of 3 and the second file gone, entries 0 and 2 show and 3 is not added
    // to make up.
    const int32_t n = std::min(bases->GetNombreBasesOuvertes(), bases->GetMaxBasesOuvertesVisibles());
    for (int32_t i = 0; i < n; ++i) {
      const QString chemin = bases->GetBaseOuverte(i);
      const QFileInfo fichier(chemin);
      // The tag is the position in the list, so a hidden entry does not shift the numbers of the
      // others.
      TypeEntreeMenuBases e{TypeEntreeMenuBases::Base, i, chemin, true};
      // A folder at that path counts as a missing file.
      if (!chemin.isEmpty() && fichier.exists() && fichier.isFile()) {
        e.caption = QLocale().toString(fichier.lastModified().date(), QLocale::ShortFormat) + u": "_qs + chemin;
        uneExiste = true;
      } else {
        e.visible = (options & ODB_SansVerifierExistanceFichier) != 0;
      }
      entrees.push_back(e);
    }
  }
  // Shown only when at least one of the files was found.
  entrees.push_back({TypeEntreeMenuBases::Separateur, 0, u"-"_qs, uneExiste});
  entrees.push_back({TypeEntreeMenuBases::Parametrage, 0, SParametrageBases.Charger() + u"..."_qs, true});
  return entrees;
}

// Rebuilds the menus on each event of the list. A queued event may reach it
// after its manager is gone: it then does nothing.
class TGestionMenuDernieresBasesOuvertes::TAbonne : public TObjetInterfacable, public TEvenementBasesOuvertes {
 public:
  explicit TAbonne(TGestionMenuDernieresBasesOuvertes* menus) : TObjetInterfacable(true), FMenus(menus) {}
  void SurEvenementBasesOuvertes(TypeEvenementBasesOuvertes) override {
    if (FMenus) FMenus->ActualiserMenus();
  }
  void Oublier() { FMenus = nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<TEvenementBasesOuvertes>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TGestionMenuDernieresBasesOuvertes* FMenus;
};

TGestionMenuDernieresBasesOuvertes::TGestionMenuDernieresBasesOuvertes(IGestionDernieresBasesOuvertes* bases,
                                                                       std::vector<QMenu*> menusReouvrir,
                                                                       std::vector<QMenu*> menusContextuels,
                                                                       uint32_t options,
                                                                       std::function<void(QAction*)> surClicReouvrir)
    : FBases(bases), FOptions(options), FSurClic(std::move(surClicReouvrir)) {
  // Both kinds of menu are treated alike from here on. The guarded pointers become null when a
  // menu is destroyed, and the rebuild skips those.
  for (QMenu* m : menusReouvrir) FMenus.emplace_back(m);
  for (QMenu* m : menusContextuels) FMenus.emplace_back(m);
  if (FBases) FEvenements = FBases->GetEvenementsBasesOuvertes();
  if (FEvenements) {
    FAbonne = Creer<TAbonne>(this);
    FEvenements->Abonner(FAbonne.get(), false);
  }
}

TGestionMenuDernieresBasesOuvertes::~TGestionMenuDernieresBasesOuvertes() {
  if (!FAbonne) return;
  // The cast holds because FAbonne is only ever given a TAbonne. The link is cut before
  // unsubscribing, so an event already queued finds no manager to call.
  static_cast<TAbonne*>(FAbonne.get())->Oublier();
  FEvenements->Desabonner(FAbonne.get());
}

void TGestionMenuDernieresBasesOuvertes::ActualiserMenus() {
  const std::vector<TypeEntreeMenuBases> entrees = EntreesMenuDernieresBases(FBases.get(), FOptions);
  for (const QPointer<QMenu>& menu : FMenus) {
    if (!menu) continue;
    // The entries belong to the menu: emptying frees them.
    for (QAction* a : menu->actions())
      if (a->parent() == menu) delete a;
    // Only actions with another parent are left by now: they are taken out, not freed.
    menu->clear();
    for (const TypeEntreeMenuBases& e : entrees) {
      QAction* action = e.genre == TypeEntreeMenuBases::Separateur ? menu->addSeparator() : menu->addAction(e.caption);
      action->setParent(menu);
      action->setData(e.tag);
      action->setVisible(e.visible);
      if (e.genre == TypeEntreeMenuBases::Base)
        QObject::connect(action, &QAction::triggered, menu, [this, action] {
          if (FSurClic) FSurClic(action);
        });
      else if (e.genre == TypeEntreeMenuBases::Parametrage)
        QObject::connect(action, &QAction::triggered, menu, [this] { Parametrer(); });
    }
  }
}

QString TGestionMenuDernieresBasesOuvertes::GetBaseDuMenuReouvrir(QAction* entree) const {
  if (!entree || !FBases) return QString();
  // The separator and the settings entry carry 0 too, so only a base's entry may be passed: the
  // others would read as the first base.
  return FBases->GetBaseOuverte(entree->data().toInt());
}

void TGestionMenuDernieresBasesOuvertes::Parametrer() {
  if (!FBases) return;
  // The choices run from 1 to the number of bases the list remembers.
  TFicheNombreBases fiche(FichePrincipale(), FBases->GetMaxBasesOuvertesVisibles(),
                          FBases->GetMaxBasesOuvertesMemorisees());
  if (fiche.ExecuterModal() == kResultatOk) FBases->SetMaxBasesOuvertesVisibles(fiche.Nombre());
}

TFicheNombreBases::TFicheNombreBases(QWidget* proprietaire, int32_t nombre, int32_t nombreMax)
    : TOvSkinForm(proprietaire, 0), FNombre(nombre) {
  setWindowTitle(SParametrageBases.Charger());
  setMinimumSize(100, 100);
  // The 2 added makes room for the margin of 1 on each side, leaving 334 by 85 inside.
  resize(334 + 2, 85 + 2);
  setContentsMargins(1, 1, 1, 1);
  auto* panneau = new TOvSkinPanel(this);
  SetAlign(panneau, alClient);
  auto* label = new TOvLabel(panneau);
  label->SetWordWrap(true);
  label->setText(SNombreBasesPrecedentes.Charger());
  label->setGeometry(12, 12, 238, 17);
  FCombo = new TOvComboBox(panneau);
  FCombo->setGeometry(262, 8, 54, FCombo->height());
  auto* suite = new TOvLabel(panneau);
  suite->SetWordWrap(true);
  suite->setText(SAfficherMenuRouvrir.Charger());
  // This text, the combo box and the cancel button share a right edge at 316: 12 + 304, 262 + 54,
  // 241 + 75.
  suite->setGeometry(12, 34, 304, 17);
  FValider = new TOvButton(panneau);
  FValider->SetCaption(SValiderNombreBases.Charger());
  FValider->setGeometry(160, 54, 75, 23);
  FAnnuler = new TOvButton(panneau);
  FAnnuler->SetCaption(SAnnulerNombreBases.Charger());
  FAnnuler->setGeometry(241, 54, 75, 23);
  FAnnuler->SetModalResult(kResultatAnnuler);
  FAnnuler->SetCancel(true);
  AlignerControles(this);
  for (int32_t i = 1; i <= nombreMax; ++i) FCombo->addItem(QString::number(i));
  // Index and number differ by one: 4 is at index 3. A number of 0 selects nothing (-1), which
  // still reads back as 0.
  FCombo->setCurrentIndex(nombre - 1);
  connect(FValider, &QPushButton::clicked, this, [this] {
    // Stored before the dialog gets its result, as the caller reads Nombre once it closed.
    FNombre = FCombo->currentIndex() + 1;
    SetModalResult(kResultatOk);
  });
  // Connected after the filling, which itself changes the current index; the call below then sets
  // the first state once.
  connect(FCombo, &QComboBox::currentIndexChanged, this, [this] { MettreAJourBoutons(); });
  MettreAJourBoutons();
}

void TFicheNombreBases::MettreAJourBoutons() {
  // Choosing the current number again leaves nothing to validate.
  const bool change = FCombo->currentIndex() + 1 != FNombre;
  // Enabled before the focus moves, since a disabled button cannot take it.
  FValider->setEnabled(change);
  if (change) FAnnuler->SetCaption(SAnnulerNombreBases.Charger());
  (change ? FValider : FAnnuler)->setFocus();
}

}  // namespace orvane
