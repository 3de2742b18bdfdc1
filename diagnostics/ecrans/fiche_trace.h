// The trace window and the viewer that shows traces in it. Each shown trace
// opens a new window (caption: the viewer's title; the header above the
// text; "Fermer" below): mode 1 shows it without waiting and frees it when
// it closes, any other shown mode modally. A trace that differs from the one
// shown before under its key offers "Comparer", which opens both in the
// comparison tool when one is set or found.
//
//   IPtr<IAfficheurTrace> trace = Creer<TAfficheurTraceFicheTrace>(u"Serveur 1"_qs);
//   trace->Afficher(u"ERREURS LECTURE BASE"_qs, rapport, QString(), false, kModeTraceModal);
//
// The comparison tool: the value "Executable" of the current user's key
// "Software\Orvane\OutilComparaison", else meld or kdiff3 found in the PATH,
// else none (no "Comparer"). It is started without a shell and not waited
// for; the two files it reads are removed when the viewer and its windows are
// gone. Main thread only.
#pragma once

#include "diagnostics/afficheur_trace.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace orvane {

class TOvSpellRichEdit;

OV_TEXTE_RESSOURCE(SBoutonFermerTrace, "&Fermer");
OV_TEXTE_RESSOURCE(STracesDifferentes, "La nouvelle trace est différente de l'ancienne !");
OV_TEXTE_RESSOURCE(SBoutonComparerTraces, "Comparer");
OV_TEXTE_RESSOURCE(STitreAncienneTrace, "Ancienne trace");
OV_TEXTE_RESSOURCE(STitreNouvelleTrace, "Nouvelle trace");

inline constexpr char16_t kCleOutilComparaison[] = u"Software\\Orvane\\OutilComparaison";
inline constexpr char16_t kValeurOutilComparaison[] = u"Executable";

// Starts the tool with its parameters; raises when it cannot.
using TLanceurComparaison = std::function<void(const QString& outil, const QStringList& parametres)>;

// The temporary files of the comparisons, removed with their last holder.
class TFichiersComparaison {
 public:
  TFichiersComparaison() = default;
  ~TFichiersComparaison();
  TFichiersComparaison(const TFichiersComparaison&) = delete;
  TFichiersComparaison& operator=(const TFichiersComparaison&) = delete;

  void Ajouter(const QString& chemin) { FChemins << chemin; }
  const QStringList& Chemins() const { return FChemins; }

 private:
  QStringList FChemins;
};

// The configured comparison tool, else meld or kdiff3 from the PATH; empty
// when there is none.
QString OutilComparaisonTraces();
// The tool's parameters: the two files, titled for the tools that take titles.
QStringList ParametresComparaisonTraces(const QString& outil, const QString& ancien, const QString& nouveau);
// LancerProcessus without waiting, raising its error.
void LancerComparaisonTraces(const QString& outil, const QStringList& parametres);

class TFicheTrace : public TOvSkinForm {
 public:
  TFicheTrace(QWidget* proprietaire, const QString& titre, const QString& entete);

  // Appends the text to the trace shown. The first text of a window not
  // yet shown goes into its field at the show (or when read), once the
  // field has its size: only the lines shown are then laid out.
  void AjouterTexte(const QString& texte);
  // Keeps the old trace and the tool, and offers the comparison when there
  // is a tool.
  void ProposerComparaison(const QString& ancienne, const QString& outil);
  // Where the comparison's files are noted, and how the tool is started.
  void SetComparaison(std::shared_ptr<TFichiersComparaison> fichiers, TLanceurComparaison lanceur);

  QString Entete() const;
  QString Texte() const;
  QPushButton* BtnFermer() const { return FBtnFermer; }
  QPushButton* BtnComparaisonTraces() const { return FBtnComparaison; }
  QLabel* LabelTracesDifferentes() const { return FLabelDifferentes; }

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  // Writes the old trace and the text shown to two new files and opens them
  // in the tool.
  void BtnComparaisonTracesClick();
  // Puts the waiting text into the field.
  void RemplirTexte() const;

  QLabel* FEntete;
  TOvSpellRichEdit* FMemo;
  QLabel* FLabelDifferentes;
  QPushButton* FBtnComparaison;
  QPushButton* FBtnFermer;
  mutable std::optional<QString> FTexteEnAttente;
  QString FAncienneTrace;
  QString FOutil;
  std::shared_ptr<TFichiersComparaison> FFichiers;
  TLanceurComparaison FLanceur;
};

class TAfficheurTraceFicheTrace : public TAfficheurTrace {
 public:
  explicit TAfficheurTraceFicheTrace(const QString& titre)
      : TAfficheurTraceFicheTrace(titre, OutilComparaisonTraces(), &LancerComparaisonTraces) {}
  TAfficheurTraceFicheTrace(const QString& titre, const QString& outil, TLanceurComparaison lanceur)
      : FTitre(titre), FOutil(outil), FLanceur(std::move(lanceur)) {}

  const QString& Outil() const { return FOutil; }

 protected:
  void AfficherTrace(const QString& entete, const QString& texte, const QString& precedent, uint8_t mode) override;

 private:
  QString FTitre;
  QString FOutil;
  TLanceurComparaison FLanceur;
  std::shared_ptr<TFichiersComparaison> FFichiers = std::make_shared<TFichiersComparaison>();
};

}  // namespace orvane
