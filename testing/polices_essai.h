// The faces of every test program, whatever fonts the machine adds:
// fontconfig reads a configuration of the test's own (FONTCONFIG_FILE),
// written below the temporary folder before Qt's font database exists. Its
// one font folder links the files that fontconfig finds on a Debian machine
// with only the packages of scripts/dependances.sh (fonts-liberation2,
// fonts-dejavu-core, fonts-noto-mono); its rules are the ones Debian enables
// by default, without the user's and the machine's own; its caches are its
// own. fonts-wine lies outside fontconfig's folders: the program registers
// its Tahoma itself, so it is only required here. The programs that a test
// starts inherit the variable. A file missing from the machine stops the
// program, naming it.
//
//   const test::TPolicesEssai polices;  // in main, before the application
//
// Not thread-safe: one thread at a time.
#pragma once

#include "testing/programme_installe_essai.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace orvane::test {

class TPolicesEssai {
 public:
  TPolicesEssai() : FProcessus(getpid()) {
    for (const char* face : kFaces) Exiger(QString::fromUtf8(face));
    for (const char* regle : kRegles) Exiger(QString::fromUtf8(regle));
    for (const char* face : kTahoma) Exiger(QString::fromUtf8(face));
    QTemporaryDir dossier(kTemporaireAuDepart + u"/polices-essai-XXXXXX"_qs);
    if (!dossier.isValid()) Echouer(kTemporaireAuDepart, "dossier non créé");
    dossier.setAutoRemove(false);
    FDossier = dossier.path();
    // Readable by every account: tests start programs as another one.
    QFile::setPermissions(FDossier, kDroits);
    const QString polices = FDossier + u"/polices"_qs;
    const QString cache = FDossier + u"/cache"_qs;
    // The cache of the throwaway account, which cannot write the test's.
    const QString cacheAutreCompte = FDossier + u"/cache-autre-compte"_qs;
    QDir racine(FDossier);
    if (!racine.mkdir(u"polices"_qs) || !racine.mkdir(u"cache"_qs) || !racine.mkdir(u"cache-autre-compte"_qs))
      Echouer(FDossier, "dossiers non créés");
    for (const QString& d : {polices, cache, cacheAutreCompte}) QFile::setPermissions(d, kDroits);
    if (geteuid() == 0 && chown(QFile::encodeName(cacheAutreCompte).constData(), kCompteJetable, kCompteJetable) != 0)
      Echouer(cacheAutreCompte, "propriétaire non changé");
    for (const char* face : kFaces) {
      const QString fichier = QString::fromUtf8(face);
      if (!QFile::link(fichier, polices + u'/' + QFileInfo(fichier).fileName())) Echouer(fichier, "lien non créé");
    }
    QString texte =
        u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        u"<fontconfig>\n"_qs;
    texte += u"  <dir>"_qs + polices.toHtmlEscaped() + u"</dir>\n"_qs;
    for (const QString& d : {cache, cacheAutreCompte})
      texte += u"  <cachedir>"_qs + d.toHtmlEscaped() + u"</cachedir>\n"_qs;
    for (const char* regle : kRegles) texte += u"  <include>"_qs + QString::fromUtf8(regle) + u"</include>\n"_qs;
    texte += u"</fontconfig>\n"_qs;
    const QString configuration = FDossier + u"/fonts.conf"_qs;
    QFile fichier(configuration);
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(texte.toUtf8()) != texte.toUtf8().size() ||
        !fichier.flush())
      Echouer(configuration, "non écrit");
    fichier.close();
    QFile::setPermissions(configuration, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                             QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    setenv("FONTCONFIG_FILE", QFile::encodeName(configuration).constData(), 1);
  }
  ~TPolicesEssai() {
    // A child that forked from the test and ends leaves the folder to its parent.
    if (!FDossier.isEmpty() && getpid() == FProcessus) QDir(FDossier).removeRecursively();
  }
  TPolicesEssai(const TPolicesEssai&) = delete;
  TPolicesEssai& operator=(const TPolicesEssai&) = delete;

 private:
  // The font files of fonts-liberation2, fonts-dejavu-core and fonts-noto-mono.
  static constexpr const char* kFaces[] = {
      "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationMono-BoldItalic.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf",
      "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
      "/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansMono-Bold.ttf",
      "/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf",
  };
  // The rules that Debian links in /etc/fonts/conf.d for fontconfig-config
  // (its default answers: slight hinting, no bitmaps) and fonts-dejavu-core,
  // in their order, without 50-user.conf and 51-local.conf.
  static constexpr const char* kRegles[] = {
      "/usr/share/fontconfig/conf.avail/10-hinting-slight.conf",
      "/usr/share/fontconfig/conf.avail/10-scale-bitmap-fonts.conf",
      "/usr/share/fontconfig/conf.avail/10-yes-antialias.conf",
      "/usr/share/fontconfig/conf.avail/11-lcdfilter-default.conf",
      "/etc/fonts/conf.avail/20-unhint-small-dejavu-lgc-sans-mono.conf",
      "/etc/fonts/conf.avail/20-unhint-small-dejavu-lgc-sans.conf",
      "/etc/fonts/conf.avail/20-unhint-small-dejavu-lgc-serif.conf",
      "/etc/fonts/conf.avail/20-unhint-small-dejavu-sans-mono.conf",
      "/etc/fonts/conf.avail/20-unhint-small-dejavu-sans.conf",
      "/etc/fonts/conf.avail/20-unhint-small-dejavu-serif.conf",
      "/usr/share/fontconfig/conf.avail/20-unhint-small-vera.conf",
      "/usr/share/fontconfig/conf.avail/30-metric-aliases.conf",
      "/usr/share/fontconfig/conf.avail/40-nonlatin.conf",
      "/usr/share/fontconfig/conf.avail/45-generic.conf",
      "/usr/share/fontconfig/conf.avail/45-latin.conf",
      "/usr/share/fontconfig/conf.avail/48-spacing.conf",
      "/usr/share/fontconfig/conf.avail/49-sansserif.conf",
      "/etc/fonts/conf.avail/57-dejavu-sans-mono.conf",
      "/etc/fonts/conf.avail/57-dejavu-sans.conf",
      "/etc/fonts/conf.avail/57-dejavu-serif.conf",
      "/etc/fonts/conf.avail/58-dejavu-lgc-sans-mono.conf",
      "/etc/fonts/conf.avail/58-dejavu-lgc-sans.conf",
      "/etc/fonts/conf.avail/58-dejavu-lgc-serif.conf",
      "/usr/share/fontconfig/conf.avail/60-generic.conf",
      "/usr/share/fontconfig/conf.avail/60-latin.conf",
      "/usr/share/fontconfig/conf.avail/65-fonts-persian.conf",
      "/usr/share/fontconfig/conf.avail/65-nonlatin.conf",
      "/usr/share/fontconfig/conf.avail/69-unifont.conf",
      "/usr/share/fontconfig/conf.avail/70-no-bitmaps.conf",
      "/usr/share/fontconfig/conf.avail/80-delicious.conf",
      "/usr/share/fontconfig/conf.avail/90-synthetic.conf",
  };
  // fonts-wine's Tahoma (ui/drawing/skin/polices_skin.h).
  static constexpr const char* kTahoma[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

  // 0755: only the owner writes, everyone reads.
  static constexpr QFileDevice::Permissions kDroits =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
      QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
      QFileDevice::ReadOther | QFileDevice::ExeOther;

  void Exiger(const QString& fichier) {
    const QFileInfo info(fichier);
    if (!info.isFile() || !info.isReadable()) Echouer(fichier, "absent (scripts/dependances.sh installe son paquet)");
  }

  // Names the file and stops the program.
  [[noreturn]] void Echouer(const QString& chemin, const char* raison) {
    std::fprintf(stderr, "Polices des tests : %s %s.\n", qPrintable(chemin), raison);
    if (!FDossier.isEmpty()) QDir(FDossier).removeRecursively();
    std::exit(1);
  }

  QString FDossier;
  int64_t FProcessus = 0;
};

}  // namespace orvane::test
