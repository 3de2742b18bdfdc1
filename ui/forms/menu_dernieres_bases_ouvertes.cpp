/*
 * Fills menus with the recently opened bases and keeps them in step with the list. An event of the
 * list reaches the subscriber, which has the manager rebuild its menus from entries computed by a
 * function that touches no widget. A click on a base goes to the caller's handler, which can turn
 * the action back into a path; a click on the settings entry opens a small dialog that changes how
 * many bases are shown.
 */
#include "ui/forms/menu_dernieres_bases_ouvertes.h"

#include "ui/controls/combo_box.h"
#include "ui/forms/fiche_parente_pour_dialogue.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

// The result is the bases, then a separator, then the settings entry: three bases give five
// entries. A null list still gives the last two, with the separator hidden.
std::vector<TypeEntreeMenuBases> EntreesMenuDernieresBases(IGestionDernieresBasesOuvertes* bases, uint32_t options) {
  std::vector<TypeEntreeMenuBases> entrees;
  bool uneExiste = false;
  if (bases) {
    // With seven bases in the list and four allowed to show, the first four are taken.
    const int32_t n = std::min(bases->GetNombreBasesOuvertes(), bases->GetMaxBasesOuvertesVisibles());
    for (int32_t i = 0; i < n; ++i) {
      const QString chemin = bases->GetBaseOuverte(i);
      const QFileInfo fichier(chemin);
      // The tag is the index in the list, hidden entries included, so that it can be given back to
      // GetBaseOuverte. Until the file is found, the caption is the bare path.
      TypeEntreeMenuBases e{TypeEntreeMenuBases::Base, i, chemin, true};
      if (!chemin.isEmpty() && fichier.exists() && fichier.isFile()) {
        e.caption = QLocale().toString(fichier.lastModified().date(), QLocale::ShortFormat) + u": "_qs + chemin;
        uneExiste = true;
      } else {
        // A missing file is hidden unless the option asks to show bases without that check; it
        // then appears without a date.
        e.visible = (options & ODB_SansVerifierExistanceFichier) != 0;
      }
      entrees.push_back(e);
    }
  }
  // The separator shows when at least one file was found on disk; entries shown by the option
  // alone do not count.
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

// The constructor subscribes but does not itself call ActualiserMenus. The menus are not owned and
// may be destroyed before this object.
TGestionMenuDernieresBasesOuvertes::TGestionMenuDernieresBasesOuvertes(IGestionDernieresBasesOuvertes* bases,
                                                                       std::vector<QMenu*> menusReouvrir,
                                                                       std::vector<QMenu*> menusContextuels,
                                                                       uint32_t options,
                                                                       std::function<void(QAction*)> surClicReouvrir)
    : FBases(bases), FOptions(options), FSurClic(std::move(surClicReouvrir)) {
  // Both kinds of menu go into one list and receive the same entries.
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
  // The link is cut before unsubscribing, so that an event already queued finds no manager. The
  // cast holds because FAbonne is given nothing but a TAbonne.
  static_cast<TAbonne*>(FAbonne.get())->Oublier();
  FEvenements->Desabonner(FAbonne.get());
}

void TGestionMenuDernieresBasesOuvertes::ActualiserMenus() {
  // Computed once, so that the files are looked up one time whatever the number of menus.
  const std::vector<TypeEntreeMenuBases> entrees = EntreesMenuDernieresBases(FBases.get(), FOptions);
  for (const QPointer<QMenu>& menu : FMenus) {
    if (!menu) continue;
    // The entries belong to the menu: emptying frees them.
    for (QAction* a : menu->actions())
      if (a->parent() == menu) delete a;
    // The actions left at this point belong to others: they leave the menu but are not deleted by
    // the loop above.
    menu->clear();
    for (const TypeEntreeMenuBases& e : entrees) {
      QAction* action = e.genre == TypeEntreeMenuBases::Separateur ? menu->addSeparator() : menu->addAction(e.caption);
      // The menu as parent is what the emptying loop tests at the next rebuild.
      action->setParent(menu);
      // GetBaseDuMenuReouvrir reads this index back. The separator and the settings entry carry 0
      // too, so it must be asked about base entries alone.
      action->setData(e.tag);
      action->setVisible(e.visible);
      // The connections last as long as the menu but capture this manager, which must therefore
      // outlive the use of its menus.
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
  // The index is looked up in the list as it stands now, so the path must be asked for before the
  // list changes.
  return FBases->GetBaseOuverte(entree->data().toInt());
}

void TGestionMenuDernieresBasesOuvertes::Parametrer() {
  if (!FBases) return;
  TFicheNombreBases fiche(FichePrincipale(), FBases->GetMaxBasesOuvertesVisibles(),
                          FBases->GetMaxBasesOuvertesMemorisees());
  // The menus are not rebuilt here; that is left to the list's events.
  if (fiche.ExecuterModal() == kResultatOk) FBases->SetMaxBasesOuvertesVisibles(fiche.Nombre());
}

TFicheNombreBases::TFicheNombreBases(QWidget* proprietaire, int32_t nombre, int32_t nombreMax)
    : TOvSkinForm(proprietaire, 0), FNombre(nombre), FCombo(new TOvComboBox(this)) {
  setWindowTitle(SParametrageBases.Charger());
  setMinimumSize(100, 100);
  auto* colonne = new QVBoxLayout(this);
  auto* ligne = new QHBoxLayout;
  ligne->addWidget(new QLabel(SNombreBasesPrecedentes.Charger(), this));
  for (int32_t i = 1; i <= nombreMax; ++i) FCombo->addItem(QString::number(i));
  // Index 0 stands for the number 1, so a number of 5 selects index 4. The number is expected to
  // lie between 1 and nombreMax.
  FCombo->setCurrentIndex(nombre - 1);
  ligne->addWidget(FCombo);
  colonne->addLayout(ligne);
  colonne->addWidget(new QLabel(SAfficherMenuRouvrir.Charger(), this));
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  FAnnuler = new QPushButton(SAnnulerNombreBases.Charger(), this);
  FValider = new QPushButton(SValiderNombreBases.Charger(), this);
  boutons->addWidget(FAnnuler);
  boutons->addWidget(FValider);
  colonne->addLayout(boutons);
  connect(FAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(FValider, &QPushButton::clicked, this, [this] {
    // FNombre changes on validation alone, so a cancelled dialog still holds the starting number.
    FNombre = FCombo->currentIndex() + 1;
    SetModalResult(kResultatOk);
  });
  // Connected once the list is filled: filling changes the index, and MettreAJourBoutons needs
  // both buttons to exist.
  connect(FCombo, &QComboBox::currentIndexChanged, this, [this] { MettreAJourBoutons(); });
  MettreAJourBoutons();
}

void TFicheNombreBases::MettreAJourBoutons() {
  // Choosing the current number again leaves nothing to validate.
  const bool change = FCombo->currentIndex() + 1 != FNombre;
  FValider->setEnabled(change);
  (change ? FValider : FAnnuler)->setFocus();
}

}  // namespace orvane
