#include "timetable/ecrans/fiche_configuration_grille_horaire.h"

#include "application/messages/message_simple.h"
#include "console/creations_services_console.h"
#include "timetable/ecrans/fiche_restauration_base.h"
#include "timetable/ecrans/frames_a_propos_base_timetable.h"
#include "timetable/ecrans/outil_duree.h"
#include "timetable/infos_export_velmo_vers_ent.h"
#include "timetable/parametres_grille_nouvelle_base.h"
#include "ui/controls/controles_skin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int kSequencesParJourMax = 30;

// The name of the day at a position from the first day (1 Sunday ... 7 Saturday).
QString NomJour(uint32_t premierJour, int position) {
  // Qt numbers Monday 1 ... Sunday 7.
  const int jour = static_cast<int>((premierJour + 5 + static_cast<uint32_t>(position)) % 7) + 1;
  return QLocale(QLocale::French).dayName(jour);
}

}  // namespace

TFicheConfigurationGrilleHoraire::TFicheConfigurationGrilleHoraire(const TypeParametresGrilleNouvelleBase& parametres,
                                                                   QWidget* proprietaire)
    : TOvSkinForm(proprietaire, 1), FParametres(parametres) {
  setWindowTitle(STitreParametrageGrilleHoraire.Charger());
  auto* disposition = new QVBoxLayout(this);
  auto* jours = new QHBoxLayout;
  for (int i = 0; i < 7; ++i) {
    FJours[static_cast<size_t>(i)] = new QCheckBox(NomJour(parametres.PremierJourSemaine, i), this);
    FJours[static_cast<size_t>(i)]->setChecked(parametres.JoursOuvres.Jours[static_cast<size_t>(i)]);
    jours->addWidget(FJours[static_cast<size_t>(i)]);
  }
  disposition->addLayout(jours);
  auto* champs = new QFormLayout;
  FSequences = new QSpinBox(this);
  FSequences->setRange(1, kSequencesParJourMax);
  FSequences->setValue(static_cast<int>(parametres.SequencesParJour));
  champs->addRow(SSequencesParJourGrille.Charger(), FSequences);
  FPlaces = new QComboBox(this);
  for (const uint32_t places : kPlacesParSequencePossibles) FPlaces->addItem(QString::number(places), places);
  FPlaces->setCurrentIndex(std::max(0, FPlaces->findData(parametres.PlacesParSequence)));
  champs->addRow(SPlacesParSequenceGrille.Charger(), FPlaces);
  disposition->addLayout(champs);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  FBtnValider = new TOvButton(this);
  FBtnValider->SetCaption(SValiderGrille.Charger());
  FBtnValider->SetDefault(true);
  FBtnAnnuler = new TOvButton(this);
  FBtnAnnuler->SetCaption(SAnnulerGrille.Charger());
  boutons->addWidget(FBtnValider);
  boutons->addWidget(FBtnAnnuler);
  disposition->addLayout(boutons);
  connect(FBtnValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
}

TypeParametresGrilleNouvelleBase TFicheConfigurationGrilleHoraire::Parametres() const {
  TypeParametresGrilleNouvelleBase p = FParametres;
  uint32_t ouvres = 0;
  for (size_t i = 0; i < FJours.size(); ++i) {
    p.JoursOuvres.Jours[i] = FJours[i]->isChecked();
    if (p.JoursOuvres.Jours[i]) ++ouvres;
  }
  if (p.GrillesVelmoEnCycle == TypeModeGrillesVelmo::TMG_CycleHebdomadaire) p.NbJoursOuvresParcycle = ouvres;
  p.SequencesParJour = static_cast<uint32_t>(FSequences->value());
  p.PlacesParSequence = FPlaces->currentData().toUInt();
  return p;
}

void TParametrageGrilleNouvelleBase::InitSelonPays(TypeParametresGrilleNouvelleBase& parametres,
                                                   TypePaysDistribution pays, TypeProduitOrvane produit) {
  orvane::InitSelonPays(parametres, pays, produit);
}

bool TParametrageGrilleNouvelleBase::EditerParametresGrille(TypeParametresGrilleNouvelleBase& parametres) {
  TFicheConfigurationGrilleHoraire fiche(parametres);
  if (fiche.ExecuterModal() != kResultatOk) return false;
  parametres = fiche.Parametres();
  return true;
}

bool TParametrageGrilleNouvelleBase::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IParametrageGrilleNouvelleBase>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerCreationsTimetable(TypeCreationsServicesConsole& creations) {
  creations.OutilsProduit.push_back({IOutilDuree::IID, [] { return IPtr<IInterface>(Creer<TOutilDuree>()); }});
  creations.OutilsProduit.push_back(
      {IParametrageGrilleNouvelleBase::IID, [] { return IPtr<IInterface>(Creer<TParametrageGrilleNouvelleBase>()); }});
  creations.OutilsProduit.push_back(
      {IFabriqueFramesAProposBase::IID, [] { return IPtr<IInterface>(Creer<TFabriqueFramesAProposBase>()); }});
  creations.OutilsProduit.push_back(
      {IRestaurationBase::IID, [] { return IPtr<IInterface>(Creer<TRestaurationBase>()); }});
  creations.OutilsProduit.push_back(
      {IExportAutomatiseAS::IID, [] { return IPtr<IInterface>(Creer<TExportAutomatiseAS>()); }});
}

}  // namespace orvane
