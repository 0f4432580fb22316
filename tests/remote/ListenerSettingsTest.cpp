/*
 * Checks how the OSC section of the settings file becomes listener settings: the port that turns
 * the listener on, the address it binds, the peers it takes and the problems it names. Each case
 * writes its text as the whole settings file and reads it back through ReadListenerSettings, so
 * cases share nothing.
 */
#include "remote/ListenerSettings.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TempDir.h"
#include "core/Settings.h"

namespace {

// The working directory lives until the settings have been read.
TListenerSettings ReadSection(const std::string& Text) {
  const TWorkingDir dir;
  dir.WriteSettings(Text);
  return ReadListenerSettings(TIniFile(SettingsFilePath()), "OSC");
}

TEST(ListenerSettingsTest, OffUnlessAPortIsGiven) {
  // An empty file, an empty section, an empty or zero port, and a port under another section all
  // leave it off, and none of them counts as a problem.
  for (const char* text : {"", "[OSC]\n", "[OSC]\nPort=\n", "[OSC]\nPort=0\n", "[WEB]\nPort=7410\n"}) {
    SCOPED_TRACE(text);
    const TListenerSettings settings = ReadSection(text);
    EXPECT_FALSE(settings.Enabled());
    EXPECT_TRUE(settings.Problems.isEmpty());
  }
}

TEST(ListenerSettingsTest, BindsLoopbackAndTakesOnlyLoopbackByDefault) {
  const TListenerSettings settings = ReadSection("[osc]\nport=7401\n");
  EXPECT_EQ(settings.Port, 7401);
  EXPECT_EQ(settings.Listen, QHostAddress(QHostAddress::LocalHost));
  EXPECT_TRUE(settings.Allows(QHostAddress("127.0.0.1")));
  EXPECT_TRUE(settings.Allows(QHostAddress("::1")));
  EXPECT_TRUE(settings.Allows(QHostAddress("::ffff:127.0.0.1")));
  EXPECT_FALSE(settings.Allows(QHostAddress("127.0.0.2")));
  EXPECT_FALSE(settings.Allows(QHostAddress("192.168.1.5")));
}

TEST(ListenerSettingsTest, AllowTakesAddressesAndNetworks) {
  const TListenerSettings settings =
      ReadSection("[OSC]\nPort=7401\nListen=0.0.0.0\nAllow=192.168.10.0/24, 10.0.0.7 fd00::/8\n");
  EXPECT_EQ(settings.Listen, QHostAddress(QHostAddress::AnyIPv4));
  EXPECT_TRUE(settings.Problems.isEmpty()) << settings.Problems.join(u'|').toStdString();
  struct TPeer {
    const char* Address;
    bool Taken;
  };
  // Commas and spaces both separate Allow entries. A /24 takes its last address, an IPv4 entry
  // takes its IPv6-mapped form, and loopback is no longer taken once Allow names others.
  for (const TPeer peer :
       {TPeer{"192.168.10.1", true}, TPeer{"192.168.10.255", true}, TPeer{"192.168.11.1", false},
        TPeer{"10.0.0.7", true}, TPeer{"10.0.0.8", false}, TPeer{"::ffff:10.0.0.7", true},
        TPeer{"fd12::1", true}, TPeer{"127.0.0.1", false}}) {
    EXPECT_EQ(settings.Allows(QHostAddress(QLatin1String(peer.Address))), peer.Taken) << peer.Address;
  }
}

// A listener must never open wider than asked: what cannot be read leaves it off or takes nobody more.
TEST(ListenerSettingsTest, WhatCannotBeReadIsNamedAndNeverWidens) {
  struct TCase {
    const char* Text;
    bool Enabled;
  };
  // A bad port or a Listen value that is no address leaves the listener off. Bad Allow entries
  // leave it on but add no peer, and every case must name a problem.
  for (const TCase c : {TCase{"[OSC]\nPort=seventy\n", false}, TCase{"[OSC]\nPort=70000\n", false},
                        TCase{"[OSC]\nPort=-1\n", false}, TCase{"[OSC]\nPort=7401\nListen=my.host\n", false},
                        TCase{"[OSC]\nPort=7401\nAllow=everyone, 10.0.0.0/33\n", true}}) {
    SCOPED_TRACE(c.Text);
    const TListenerSettings settings = ReadSection(c.Text);
    EXPECT_EQ(settings.Enabled(), c.Enabled);
    EXPECT_FALSE(settings.Problems.isEmpty());
    EXPECT_FALSE(settings.Allows(QHostAddress("10.0.0.1")));
    EXPECT_FALSE(settings.Allows(QHostAddress("192.168.1.1")));
  }
}

}  // namespace
