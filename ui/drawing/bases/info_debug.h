// What a control tells the control-tree spy about itself: HTML texts by
// kind (IInfoDebug) and commands the spy turns into a menu
// (ICommandesDebug). A control implements either interface; the spy asks
// for them on the control and owns what the operation returns.
//
//   auto dico = std::make_unique<TypeDicoDebug>();
//   dico->AppendOrSetValueDbg(dgInfos, u"<div>JeuCouleur: NEUTRE</div>"_qs);
//   auto commandes = std::make_unique<TDbgCommandList>();
//   commandes->AddCommand(u"Recharger"_qs, [this](const TDbgCommand&) { Recharger(); }, 0, this);
//
// TDebuggerListeImage records, while the structure spy option
// (EspionStructureOrvane) is on, the distinct picture names, icon-font
// characters and raw texts that were drawn.
//
// Widget-free (Qt Core types). Main thread only.
#pragma once

#include "foundation/base/interface.h"

#include <QList>
#include <QPair>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QObject;

namespace orvane {

// The kinds of debug text, in the spy's order.
enum TypeDebugGenerique : uint8_t { dgErreur, dgRecommande, dgInfosColonnes, dgInfosMenu, dgInfos };
// The spy's captions of the kinds, in their order.
QString LibelleDebugGenerique(TypeDebugGenerique genre);

// HTML texts by kind, in the kinds' order.
class TypeDicoDebug {
 public:
  // Sets the kind's text, or appends it after "<br>" when the kind has one.
  void AppendOrSetValueDbg(TypeDebugGenerique genre, const QString& texte);
  // Adds every entry of the other dictionary (AppendOrSetValueDbg), then
  // frees it; nothing for none.
  void MergeAndFreeDico(std::unique_ptr<TypeDicoDebug>& autre);

  bool Contient(TypeDebugGenerique genre) const { return FTextes.count(genre) != 0; }
  // The kind's text; empty when it has none.
  QString Valeur(TypeDebugGenerique genre) const;
  const std::map<TypeDebugGenerique, QString>& Entrees() const { return FTextes; }

 private:
  std::map<TypeDebugGenerique, QString> FTextes;
};

// One command of the spy's menu. Execute receives the command (its tag
// and data included); Event, when set, is run by the spy instead.
struct TDbgCommand {
  using TCmdProc = std::function<void(const TDbgCommand& commande)>;
  QString Name;
  TCmdProc Execute;
  std::function<void(QObject* sender)> Event;
  int32_t Tag = 0;
  QObject* Data = nullptr;  // not owned
};

class TDbgCommandList {
 public:
  // Appends a command; its Event stays empty.
  void AddCommand(const QString& nom, TDbgCommand::TCmdProc execute, int32_t tag, QObject* data);
  const std::vector<TDbgCommand>& Commandes() const { return FCommandes; }
  size_t Count() const { return FCommandes.size(); }
  const TDbgCommand& operator[](size_t i) const { return FCommandes[i]; }

 private:
  std::vector<TDbgCommand> FCommandes;
};

class IInfoDebug : public virtual IInterface {
 public:
  OV_INTERFACE(IInfoDebug, IInterface, "{F5184480-4CA9-4F10-9080-C198C66A1602}")
  // A new dictionary (or none), the caller's.
  virtual std::unique_ptr<TypeDicoDebug> GetInfosDebug() = 0;
};

class ICommandesDebug : public virtual IInterface {
 public:
  OV_INTERFACE(ICommandesDebug, IInterface, "{D1C61374-9EB3-4179-8008-1CEA370231E3}")
  // A new command list, the caller's.
  virtual std::unique_ptr<TDbgCommandList> GetCommandesDebug() = 0;
};

// The image debugger's record: one set of distinct strings per kind, filled
// only while the structure spy option is on; an empty text and a single
// space are never recorded; the traces never fail.
class TDebuggerListeImage {
 public:
  enum TDebugType : uint8_t { dtOrvaChar, dtPng, dtTextBrut };

  // The structure spy option (OptionsLibrairies().EspionStructureOrvane).
  static void SetTraceActive(bool active);
  static bool TraceActive();
  static void TraceImgRessource(const QString& nom);
  static void TraceOrvaFontChar(const QString& caracteres);
  static void TraceTexteBrut(const QString& texte);
  static const QSet<QString>& ImagesRessources();
  static const QSet<QString>& CaracteresOrvaFont();
  static const QSet<QString>& TextesBruts();
  // The kind's strings, sorted.
  static QStringList Liste(TDebugType genre);
  // Forgets what was recorded.
  static void Reset();
  static void Vider() { Reset(); }
};

// The icon font's code table as the ordered list of (name, code point),
// built once, at first use.
const QList<QPair<QString, uint32_t>>& ListeCodesOrvaFont();

// "(left,top) (right,bottom)", right and bottom exclusive.
QString RectToStringDbg(const QRect& rectangle);
// The text in a red, bold division: an error line of a debug text.
QString TexteErreurDbg(const QString& texte);

}  // namespace orvane
