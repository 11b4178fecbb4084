# Compiles the Windows resource script and checks the version and icon resources in the result.
# Called as: cmake -DCOMPILER=... -DSCRIPT=... -DOUTPUT=... -P CheckResource.cmake
get_filename_component(name ${COMPILER} NAME)
if(name MATCHES "windres")
  set(command ${COMPILER} -O res -i ${SCRIPT} -o ${OUTPUT})
else()
  # llvm-rc reads a word that starts with "/" as an option ("/check/..." is /c), so the
  # script's path comes after the end of the options.
  set(command ${COMPILER} /FO ${OUTPUT} -- ${SCRIPT})
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(failed)
  message(FATAL_ERROR "resource script does not compile: ${errors}")
endif()
file(READ ${OUTPUT} res HEX)

function(utf16 text out)
  set(hex "")
  string(LENGTH "${text}" n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(SUBSTRING "${text}" ${i} 1 c)
    string(HEX "${c}" h)
    string(APPEND hex "${h}00")
  endforeach()
  string(TOLOWER "${hex}" hex)
  set(${out} ${hex} PARENT_SCOPE)
endfunction()

function(expect pattern what)
  if(NOT res MATCHES "${pattern}")
    message(FATAL_ERROR "missing in the compiled resources: ${what}")
  endif()
endfunction()

# VS_FIXEDFILEINFO: signature, structure version, file and product version 3.1.0.2, flags mask,
# flags, VOS__WINDOWS32, VFT_APP.
expect("bd04effe00000100010003000200000001000300020000003f00000000000000040000000100000"
       "fixed version information")
utf16("040704E4" block)
expect("${block}" "the German (Germany), code page 1252 string block")
foreach(pair "FileVersion=3.1.0.2" "ProductVersion=1.1" "CompanyName=Korvell Software")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 key)
  list(GET pair 1 value)
  utf16("${key}" k)
  utf16("${value}" v)
  expect("${k}(00)+${v}0000" "${key} ${value}")
endforeach()
utf16("Translation" t)
expect("${t}(00)+0704e404" "translation 0x0407, 1252")
utf16("MAINICON" icon)
expect("${icon}" "the icon MAINICON")
# A 32 x 32 image of 4 bits per pixel (the height counts the mask too).
expect("28000000200000004000000001000400" "a 32 x 32 icon of 16 colours")
