#!/usr/bin/env bash
# Checks the export tables of QUORVELLib.dll, Kelsup.dll and ftd2xx.dll, and that
# QUORVELLib binds ftd2xx.dll by ordinal only.
#   check_exports.sh <objdump> <QUORVELLib.dll> <Kelsup.dll> <ftd2xx.dll>
set -uo pipefail
objdump=$1 quorvel=$2 kelsup=$3 ftd2xx=$4
failures=0

# "ordinal name" per export, sorted by ordinal.
exports() {
  "$objdump" -p "$1" | awk '
    /^Ordinal Base/ { base = $3 }
    /^\[Ordinal\/Name Pointer\] Table/ { inside = 1; next }
    inside && NF == 0 { inside = 0 }
    inside { gsub(/[\[\]]/, " "); print $1 + base, $2 }' | sort -n
}

expect_exports() {
  local dll=$1 expected=$2 mode=$3 actual
  actual=$(exports "$dll")
  if [ "$mode" = exact ]; then
    if [ "$actual" != "$expected" ]; then
      echo "FAIL: export table of $(basename "$dll") differs:"
      diff <(echo "$expected") <(echo "$actual")
      failures=$((failures + 1))
    else
      echo "ok: $(basename "$dll") exports $(echo "$actual" | wc -l) entries as expected"
    fi
  else
    local missing
    missing=$(comm -23 <(echo "$expected" | sort) <(echo "$actual" | sort))
    if [ -n "$missing" ]; then
      echo "FAIL: $(basename "$dll") lacks:"
      echo "$missing"
      failures=$((failures + 1))
    else
      echo "ok: $(basename "$dll") has all $(echo "$expected" | wc -l) expected exports"
    fi
  fi
}

expect_exports "$quorvel" "1 CQUORVEL_DllGetVersion
2 CQUORVEL_CreateInstance
3 _ZN8CQUORVELC1ERKS_
4 _ZN8CQUORVELC1Ev
5 _ZN8CQUORVELD1Ev
6 _ZN8CQUORVELaSERKS_
7 _ZTV8CQUORVEL
8 _ZN8CQUORVEL11CloseDeviceEv
9 _ZN8CQUORVEL20CreateFTDIDeviceListEP16_QUORVEL_DEVLIST
10 _ZN8CQUORVEL21DeleteFTDIDevicesListEP16_QUORVEL_DEVLIST
11 _ZN8CQUORVEL15DestroyInstanceEv
12 _ZN8CQUORVEL19GetErrorDescriptionEmPcm
13 _ZN8CQUORVEL13GetOutputPinsEv
14 _ZN8CQUORVEL12IsDeviceOpenEv
15 _ZN8CQUORVEL8OpenBySNEPcP16_QUORVEL_DEVLISTth
16 _ZN8CQUORVEL9ReadBurstEhPmjhh
17 _ZN8CQUORVEL13ReadListBurstEPhPmjjhh
18 _ZN8CQUORVEL16ReadListRegisterEPhPmjhh
19 _ZN8CQUORVEL14ReadRegister32EhPmhh
20 _ZN8CQUORVEL9SPIAccessEtPt
21 _ZN8CQUORVEL16SearchFTDIDeviceEPcP16_QUORVEL_DEVLIST
22 _ZN8CQUORVEL13SetOutputPinsEh
23 _ZN8CQUORVEL9SyncMPSSEEv
24 _ZN8CQUORVEL15WriteRegister16Ehth
25 _ZN8CQUORVEL15WriteRegister32Ehmh
26 _ZN8CQUORVEL14WriteRegister8Ehhh" exact

expect_exports "$kelsup" "1 DllGetVersion
2 Create_CKelsup_Instance
3 _ZN7CKelsupC1ERKS_
4 _ZN7CKelsupC1Ev
5 _ZN7CKelsupD1Ev
6 _ZN7CKelsupaSERKS_
7 _ZTV7CKelsup
8 _ZN7CKelsup11CloseDeviceEv
9 _ZN7CKelsup24Destroy_CKelsup_InstanceEv
10 _ZN7CKelsup19GetErrorDescriptionEmPcm
11 _ZN7CKelsup17IsDeviceConnectedEv
12 _ZN7CKelsup12IsDeviceOpenEv
13 _ZN7CKelsup10OpenDeviceEhN7CSerial9EBAUDRATEE
14 _ZN7CKelsup9ReadBurstEhPmjh
15 _ZN7CKelsup16ReadListRegisterEPhjPmh
16 _ZN7CKelsup14ReadRegister32EhPmh
17 _ZN7CKelsup11SPI_ZugriffEtPt
18 _ZN7CKelsup15WriteRegister16Ehth
19 _ZN7CKelsup15WriteRegister32Ehmh
20 _ZN7CKelsup14WriteRegister8Ehhh" exact

d2xx="1 FT_Open
2 FT_Close
3 FT_Read
4 FT_Write
6 FT_ResetDevice
9 FT_SetFlowControl
16 FT_Purge
17 FT_SetTimeouts
18 FT_GetQueueStatus
29 FT_SetLatencyTimer
31 FT_SetBitMode
33 FT_SetUSBParameters
70 FT_CreateDeviceInfoList
71 FT_GetDeviceInfoList"
expect_exports "$ftd2xx" "$d2xx" subset
# Below ordinal 200 the stand-in exports nothing but the driver's entry points.
low=$(exports "$ftd2xx" | awk '$1 < 200')
if [ "$low" != "$d2xx" ]; then
  echo "FAIL: ftd2xx.dll has other exports below ordinal 200:"
  diff <(echo "$d2xx") <(echo "$low")
  failures=$((failures + 1))
fi

# QUORVELLib's imports from ftd2xx.dll: exactly the 14 ordinals, no names.
imports=$("$objdump" -p "$quorvel" | awk '
  /DLL Name:/ { inside = (tolower($3) == "ftd2xx.dll"); next }
  inside && /^\t[0-9a-f]+\t/ { print $2, $3 }
  inside && NF == 0 && seen { inside = 0 }
  inside { seen = 1 }' | sort -n)
expected_imports=$(echo "$d2xx" | awk '{ print $1, "<none>" }')
if [ "$imports" != "$expected_imports" ]; then
  echo "FAIL: QUORVELLib's imports from ftd2xx.dll are not the 14 ordinals:"
  diff <(echo "$expected_imports") <(echo "$imports")
  failures=$((failures + 1))
else
  echo "ok: QUORVELLib imports ftd2xx.dll by ordinal only (14 entries)"
fi

exit $((failures > 0))
